import { useLayoutEffect, useState, type RefObject } from "react";
import { focusableSelector, keepTabInside, rescueFocusSoon } from "../../shell/kit";

/** What the kit's modal does for its panel, for the onboarding's own layers:
 * Tab stays inside the panel, the page behind may not scroll (when asked),
 * and the focus goes back where it was when the panel goes, or onto the
 * page when that is gone. The element
 * that should have the focus first takes it itself (`autoFocus`). No key
 * closes these layers. */
export function useDialogFocus(panelRef: RefObject<HTMLElement | null>, options: { lockScroll: boolean }): void {
  // Read while rendering, before a child with autoFocus has taken the focus.
  const [opener] = useState(() => document.activeElement);
  const { lockScroll } = options;

  useLayoutEffect(() => {
    const panel = panelRef.current;
    if (!panel) return;
    if (!panel.contains(document.activeElement)) {
      (panel.querySelector<HTMLElement>(focusableSelector) ?? panel).focus();
    }

    const onKeyDown = (event: KeyboardEvent) => keepTabInside(panel, event);
    document.addEventListener("keydown", onKeyDown);

    const body = document.body;
    const previousOverflow = body.style.overflow;
    if (lockScroll) body.style.overflow = "hidden";

    return () => {
      document.removeEventListener("keydown", onKeyDown);
      if (lockScroll) body.style.overflow = previousOverflow;
      if (opener instanceof HTMLElement && opener.isConnected) opener.focus();
      // An opener gone meanwhile (the tour card's last button) leaves the
      // focus to the page: its list or its heading.
      rescueFocusSoon({ lost: opener });
    };
  }, [panelRef, opener, lockScroll]);
}
