import { useEffect, useRef } from "react";
import { useNavigate } from "react-router-dom";
import { isTextField, shortcutForEvent, shortcutRoutes, type ShortcutId } from "./shortcuts";
import { undoLastChange } from "./undoLastChange";
import { useUiStore } from "./uiStore";

type Navigate = (to: string) => void;

/** Carries out a shortcut; false when it cannot act, so that the key event
 * stays with the web view. */
function act(id: ShortcutId, navigate: Navigate): boolean {
  const ui = useUiStore.getState();
  switch (id) {
    case "search":
      navigate("/contacts");
      ui.requestSearch();
      return true;
    case "new":
      if (!ui.primary) return false;
      ui.primary.run();
      return true;
    case "undo":
      return undoLastChange();
    case "help":
      ui.toggleShortcuts();
      return true;
    default: {
      const route = shortcutRoutes.get(id);
      if (!route) return false;
      navigate(route);
      return true;
    }
  }
}

function dialogIsOpen(): boolean {
  return document.querySelector('[role="dialog"], [role="alertdialog"]') !== null;
}

/** The global ⌘ shortcuts. The handler reads every store at the moment of the
 * key press and navigates with the layout's newest navigate function;
 * `allowed` is asked at each key press too (the app turns them off while the
 * guided tour runs). */
export function useGlobalShortcuts(allowed: () => boolean = () => true): void {
  const navigate = useNavigate();
  const latestNavigate = useRef<Navigate>(navigate);
  const latestAllowed = useRef(allowed);
  useEffect(() => {
    latestNavigate.current = navigate;
    latestAllowed.current = allowed;
  }, [navigate, allowed]);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const id = shortcutForEvent(event);
      if (!id || !latestAllowed.current()) return;
      if (dialogIsOpen() && !(id === "help" && useUiStore.getState().shortcutsOpen)) return;
      // In a field that takes text ⌘Z stays the web view's own text undo.
      if (id === "undo" && isTextField(event.target)) return;
      if (!act(id, (to) => latestNavigate.current(to))) return;
      event.preventDefault();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, []);
}
