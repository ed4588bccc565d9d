import { useRef } from "react";
import { Outlet, useLocation } from "react-router-dom";
import { NoticeBanner, SaveErrorBanner } from "./Banners";
import { Announcer, useFocusWatch } from "./kit";
import { ShortcutsDialog } from "./ShortcutsDialog";
import { Sidebar } from "./Sidebar";
import { UndoToast } from "./UndoToast";
import { useGlobalShortcuts } from "./useGlobalShortcuts";
import { useScrollMemory } from "./scrollMemory";

/** The frame around every page; it stays mounted while only the page inside
 * the main area changes. The global shortcuts act while `shortcutsAllowed`
 * says so. */
export function AppLayout({ shortcutsAllowed }: { shortcutsAllowed?: () => boolean }) {
  const main = useRef<HTMLElement>(null);
  useGlobalShortcuts(shortcutsAllowed);
  useScrollMemory(main);
  // No action leaves the focus on the page itself: a new page's heading,
  // the list or the page takes a focus dropped with its control.
  useFocusWatch(useLocation().pathname);

  return (
    <div className="flex h-full w-full overflow-hidden">
      <Sidebar />
      <main ref={main} className="relative min-w-0 flex-1 overflow-y-auto">
        <NoticeBanner />
        <SaveErrorBanner />
        <Outlet />
      </main>
      <UndoToast />
      <Announcer />
      <ShortcutsDialog />
    </div>
  );
}
