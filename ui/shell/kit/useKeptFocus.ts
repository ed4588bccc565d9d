import { useLayoutEffect, useRef, type RefObject } from "react";
import { forgetFocus, type FocusedRow } from "./focusedRow";
import { registerFocusTaker, useRescueFocusOnUnmount } from "./focusRescue";
import { isTabKey } from "./focusTrap";
import { controlsOf, focusControl, focusIsFree, rowOf } from "./rowControls";
import type { MeasuredWindow } from "./useMeasuredWindow";
import type { RenderedRows } from "./useRenderedRows";

export interface KeptFocusParts {
  list: RefObject<HTMLElement>;
  focus: FocusedRow;
  rendered: Pick<RenderedRows, "focusedAt" | "find" | "keyAt" | "rowAt" | "keyOfRow">;
  view: Pick<MeasuredWindow, "measure" | "firstRowInView">;
  /** The list's own scroll box, if it has one. */
  scroller: RefObject<HTMLElement | null> | undefined;
  /** Told of every click or key, except Tab, on a row's control. */
  onRowAct: (event: Event, row: Element, key: string) => void;
}

/** Scrolls the list's own box just enough for the row to be in its view;
 * the page and the dialog around it stay. */
function reveal(box: HTMLElement | null | undefined, row: Element): void {
  if (!box || box.clientHeight === 0) return;
  const boxTop = box.getBoundingClientRect().top + box.clientTop;
  const boxBottom = boxTop + box.clientHeight;
  const { top, bottom } = row.getBoundingClientRect();
  // Whole pixels up: a fraction left would leave the row's edge outside.
  if (top < boxTop) box.scrollTop -= Math.ceil(boxTop - top);
  else if (bottom > boxBottom) box.scrollTop += Math.ceil(Math.min(bottom - boxBottom, top - boxTop));
}

/** Follows the focus in the list's rows into `focus` and keeps it there.
 *
 * When the focused row leaves the list because the user acted on it (a
 * click or key on one of its controls), the focus goes to the same control
 * of the row that takes its place, or of the one before at the end; when it
 * leaves otherwise, to the list element itself, so that no other row's
 * control is acted on unasked. A row waiting for the focus takes it once it
 * is rendered. When the focus is dropped elsewhere on the page, the list
 * takes it on its first row in view. In a list with its own scroll box, a
 * focused row is scrolled into the box's view, just enough. */
export function useKeptFocus({ list, focus, rendered, view, scroller, onRowAct }: KeptFocusParts): void {
  const { focusedAt, find, keyAt, rowAt, keyOfRow } = rendered;
  const { measure, firstRowInView } = view;
  /** Whether the list element was made focusable here, to take it back. */
  const madeFocusable = useRef(false);

  // The focused row has left the list and its element has gone with the
  // focus. When the user acted on it, the row now at its place takes the
  // focus on the same control; otherwise the list itself takes it, so that
  // it stays where the user was and no other row's control is acted on
  // unasked. A row that only moved keeps its element, and React keeps the
  // focus on it.
  useLayoutEffect(() => {
    const element = list.current;
    const lost = focus.element;
    const lostKey = focus.key;
    if (!element || lostKey === null || lost === null || lost.isConnected) return;
    forgetFocus(focus);
    if (!focusIsFree()) return;
    const at = focusedAt();
    const handedOn = focus.actedOn === lostKey && at !== null;
    focus.actedOn = null;
    if (handedOn && focusControl(rowAt(at), focus.control)) {
      // Told here: a list that changed its length has its focus listener
      // added again only after this.
      focus.key = keyAt(at);
      focus.element = document.activeElement;
      return;
    }
    if (!element.hasAttribute("tabindex")) {
      element.tabIndex = -1;
      madeFocusable.current = true;
    }
    element.focus({ preventScroll: true });
  });

  // The row waiting for the focus, once it is rendered; given up when it is
  // not in the list.
  useLayoutEffect(() => {
    const wanted = focus.pending;
    if (!wanted) return;
    const at = find(wanted.key);
    if (at === null) return;
    focus.pending = null;
    if (!focusIsFree()) return;
    if (!focusControl(rowAt(at), wanted.control)) return;
    // Told here too: at mount the focus listener below is not there yet.
    focus.key = wanted.key;
    focus.element = document.activeElement;
    focus.control = wanted.control;
  });

  // When the focus is dropped elsewhere on the page (a bar or dialog that
  // held it closed), the list takes it on its first row in view.
  useLayoutEffect(
    () =>
      registerFocusTaker(() => {
        const index = firstRowInView();
        return index !== null && focusControl(rowAt(index), 0);
      }),
    [firstRowInView, rowAt],
  );
  useRescueFocusOnUnmount(list);

  useLayoutEffect(() => {
    const element = list.current;
    if (!element) return;
    const onFocusIn = (event: FocusEvent) => {
      const row = rowOf(element, event.target);
      focus.key = keyOfRow(row);
      focus.element = focus.key === null ? null : (event.target as Element);
      if (focus.key !== focus.actedOn) focus.actedOn = null;
      if (row !== null && focus.key !== null) {
        focus.control = Math.max(0, controlsOf(row).indexOf(event.target as HTMLElement));
        reveal(scroller?.current, row);
      }
      measure();
    };
    const onAct = (event: Event) => {
      // Moving on from a row is not acting on it.
      if (event instanceof KeyboardEvent && isTabKey(event)) return;
      const row = rowOf(element, event.target);
      const key = keyOfRow(row);
      focus.actedOn = key;
      if (row !== null && key !== null) onRowAct(event, row, key);
    };
    let letGo: ReturnType<typeof setTimeout> | undefined;
    const onFocusOut = (event: FocusEvent) => {
      if (event.target === element && madeFocusable.current) {
        madeFocusable.current = false;
        element.removeAttribute("tabindex");
      }
      if (event.relatedTarget instanceof Node && element.contains(event.relatedTarget)) return;
      // Asked once the focus has settled: when the window itself loses the
      // focus, the element keeps it and gets it back on return.
      clearTimeout(letGo);
      letGo = setTimeout(() => {
        if (element.contains(document.activeElement)) return;
        forgetFocus(focus);
        measure();
      }, 0);
    };
    element.addEventListener("focusin", onFocusIn);
    element.addEventListener("focusout", onFocusOut);
    element.addEventListener("click", onAct);
    element.addEventListener("keydown", onAct);
    return () => {
      element.removeEventListener("focusin", onFocusIn);
      element.removeEventListener("focusout", onFocusOut);
      element.removeEventListener("click", onAct);
      element.removeEventListener("keydown", onAct);
      clearTimeout(letGo);
    };
  }, [list, focus, keyOfRow, measure, scroller, onRowAct]);
}
