import { Keyboard, PanelLeftClose, PanelLeftOpen, ShieldCheck } from "lucide-react";
import { NavLink } from "react-router-dom";
import { KeyCaps, joinClasses } from "./kit";
import { navItems, type NavItem } from "./navItems";
import { shortcutCaps, shortcutTooltip } from "./shortcuts";
import { useUiStore } from "./uiStore";
import { Wordmark } from "./Wordmark";

function MenuItem({ item, showCaps }: { item: NavItem; showCaps: boolean }) {
  const Icon = item.icon;
  return (
    <NavLink
      to={item.to}
      data-tour={`nav-${item.tour}`}
      title={shortcutTooltip(item.label, item.shortcut)}
      className={({ isActive }) =>
        joinClasses(
          "group flex items-center gap-3 rounded-xl px-3 py-2 text-sm font-medium transition-all duration-200 ease-brand",
          isActive
            ? "bg-gradient-to-r from-indigo-600 to-violet-600 text-white shadow-glow"
            : "text-slate-700 hover:bg-white hover:shadow-soft",
        )
      }
    >
      {({ isActive }) => (
        <>
          <Icon
            size={18}
            aria-hidden="true"
            className={joinClasses(
              "shrink-0 transition-transform duration-200 ease-brand group-hover:scale-110",
              isActive ? "text-white" : "text-slate-400 group-hover:text-indigo-600",
            )}
          />
          <span className="min-w-0 flex-1 truncate">{item.label}</span>
          {showCaps && (
            <KeyCaps
              caps={shortcutCaps(item.shortcut)}
              tone={isActive ? "onPrimary" : "light"}
              className={isActive ? undefined : "opacity-60"}
            />
          )}
        </>
      )}
    </NavLink>
  );
}

export function Sidebar() {
  const collapsed = useUiStore((state) => state.sidebarCollapsed);
  const toggleSidebar = useUiStore((state) => state.toggleSidebar);
  const openShortcuts = useUiStore((state) => state.openShortcuts);
  const ToggleIcon = collapsed ? PanelLeftOpen : PanelLeftClose;

  return (
    <aside
      className={joinClasses(
        "flex h-full shrink-0 flex-col border-r border-edge bg-white/60 backdrop-blur-xl transition-[width] duration-200 ease-brand",
        collapsed ? "w-48" : "w-60",
      )}
    >
      <div className={joinClasses("flex h-16 shrink-0 items-center justify-between gap-2", collapsed ? "px-3" : "px-4")}>
        <Wordmark compact={collapsed} />
        <button
          type="button"
          onClick={toggleSidebar}
          aria-expanded={!collapsed}
          aria-label={collapsed ? "Tastenkürzel im Menü anzeigen" : "Tastenkürzel im Menü ausblenden"}
          title={
            collapsed
              ? "Menü breiter machen und die Tastenkürzel wieder anzeigen"
              : "Menü schmaler machen und die Tastenkürzel ausblenden"
          }
          className="inline-flex h-8 w-8 shrink-0 items-center justify-center rounded-lg text-slate-400 transition-colors duration-200 ease-brand hover:bg-slate-900/5 hover:text-slate-700"
        >
          <ToggleIcon size={16} aria-hidden="true" />
        </button>
      </div>

      <nav aria-label="Hauptmenü" className="min-h-0 flex-1 space-y-1 overflow-y-auto px-3 py-2">
        {navItems.map((item) => (
          <MenuItem key={item.to} item={item} showCaps={!collapsed} />
        ))}
      </nav>

      <div className="space-y-3 p-3">
        <button
          type="button"
          onClick={openShortcuts}
          title={shortcutTooltip("Tastenkürzel", "help")}
          className="group flex w-full items-center gap-3 rounded-xl px-3 py-2 text-sm font-medium text-slate-600 transition-all duration-200 ease-brand hover:bg-white hover:text-slate-900 hover:shadow-soft"
        >
          <Keyboard size={18} aria-hidden="true" className="shrink-0 text-slate-400 group-hover:text-indigo-600" />
          <span className="min-w-0 flex-1 truncate text-left">Tastenkürzel</span>
          {!collapsed && <KeyCaps caps={shortcutCaps("help")} className="opacity-60" />}
        </button>
        <div data-tour="safety" className="flex items-start gap-2 rounded-xl bg-teal-50 p-3 text-[11px] leading-snug text-teal-800">
          <ShieldCheck size={14} aria-hidden="true" className="mt-px shrink-0 text-teal-600" />
          <span>Alle Daten werden lokal gespeichert und automatisch gesichert.</span>
        </div>
      </div>
    </aside>
  );
}
