import { useLayoutEffect, useRef, type RefObject } from "react";

// When the control that held the focus goes away (its row was removed, the
// bar or dialog around it closed), the browser leaves the focus on the
// body and the next Tab starts at the top of the page. The focus goes to
// the page's list instead, or to the note that stands in for an empty one.

/** Marks the element that takes the focus when nothing else on the page can:
 * the note of an empty list. */
export const focusFallbackAttribute = "data-focus-fallback";

/** Gives the focus to a row of its list that is in view; false when it has
 * none to give. */
export type FocusTaker = () => boolean;

const takers = new Set<FocusTaker>();

/** A list that can take the focus, for as long as it is mounted. */
export function registerFocusTaker(taker: FocusTaker): () => void {
  takers.add(taker);
  return () => {
    takers.delete(taker);
  };
}

function focusIsLost(): boolean {
  const active = document.activeElement;
  return active === null || active === document.body || !active.isConnected;
}

/** When the focus has been dropped, gives it to the first list that can
 * take it, else to the page's fallback. Focus held anywhere is left alone. */
export function rescueFocus(): void {
  if (!focusIsLost()) return;
  for (const taker of takers) if (taker()) return;
  document.querySelector<HTMLElement>(`[${focusFallbackAttribute}]`)?.focus({ preventScroll: true });
}

/** `rescueFocus` once the current change has been committed, so that the
 * page it looks at is the new one. */
export function rescueFocusSoon(): void {
  queueMicrotask(rescueFocus);
}

/** When the element goes away while it or a control inside it holds the
 * focus, the focus is rescued. */
export function useRescueFocusOnUnmount(ref: RefObject<HTMLElement | null>): void {
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    let holds = element.contains(document.activeElement);
    const onFocusIn = () => {
      holds = true;
    };
    const onFocusOut = (event: FocusEvent) => {
      holds = event.relatedTarget instanceof Node && element.contains(event.relatedTarget);
    };
    element.addEventListener("focusin", onFocusIn);
    element.addEventListener("focusout", onFocusOut);
    return () => {
      element.removeEventListener("focusin", onFocusIn);
      element.removeEventListener("focusout", onFocusOut);
      // Asked as it goes: a removed control does not always tell its blur.
      if (holds || element.contains(document.activeElement)) rescueFocusSoon();
    };
  }, [ref]);
}

/** For a part of the page that is there while `shown` (a bar of actions on
 * the selection): when it goes and has taken the focus with it, the focus
 * is rescued. Whatever holds the focus then keeps it. */
export function useRescueFocusWhenHidden(shown: boolean): void {
  const before = useRef(shown);
  useLayoutEffect(() => {
    if (before.current && !shown) rescueFocusSoon();
    before.current = shown;
  }, [shown]);
  // Or it goes with the whole list, its last rows removed.
  useLayoutEffect(
    () => () => {
      if (before.current) rescueFocusSoon();
    },
    [],
  );
}
