import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";
import { focusableSelector } from "./focusTrap";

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

/** Marks a control that a list or page renders anew under the same key (an
 * entry's button that a change of its list replaces): the new one takes the
 * focus the old one had. */
export const focusKeyAttribute = "data-focus-key";

function focusKeyOf(element: Element | null): string | null {
  return element?.closest(`[${focusKeyAttribute}]`)?.getAttribute(focusKeyAttribute) ?? null;
}

function focusOn(element: HTMLElement | null | undefined): boolean {
  if (!element || !element.isConnected) return false;
  element.focus({ preventScroll: true });
  return document.activeElement === element;
}

function byFocusKey(key: string | null): HTMLElement | null {
  if (key === null) return null;
  for (const element of document.querySelectorAll<HTMLElement>(`[${focusKeyAttribute}]`)) {
    if (element.getAttribute(focusKeyAttribute) === key) return element;
  }
  return null;
}

/** The page's heading, made focusable, for a page that has just come. */
function pageHeading(): HTMLElement | null {
  const heading = document.querySelector<HTMLElement>("main h1") ?? document.querySelector<HTMLElement>("h1");
  if (heading && !heading.hasAttribute("tabindex")) heading.tabIndex = -1;
  return heading;
}

/** A control that an action has chosen ahead to take the focus once it is
 * done (the row after the rows it removes): asked first, once. */
let handedTo: (() => HTMLElement | null) | null = null;

/** The next rescue gives the focus to what `find` gives, when it gives a
 * control that is there then. */
export function handFocusTo(find: () => HTMLElement | null): void {
  handedTo = find;
}

function takeHandedFocus(): boolean {
  const find = handedTo;
  handedTo = null;
  return find !== null && focusOn(find());
}

/** The dialog on top, when one is open: a focus lost inside it stays in it. */
function openDialog(): HTMLElement | null {
  const open = document.querySelectorAll<HTMLElement>('[aria-modal="true"]');
  return open.length === 0 ? null : open[open.length - 1];
}

function takeListFocus(): boolean {
  for (const taker of takers) if (taker()) return true;
  return focusOn(document.querySelector<HTMLElement>(`[${focusFallbackAttribute}]`));
}

export interface RescueOptions {
  /** The control that had the focus: another one under its key takes it. */
  lost?: Element | null;
  /** A new page has come: its heading goes before its lists. */
  newPage?: boolean;
}

/** When the focus has been dropped, gives it to the control chosen ahead,
 * the control that stands in for the lost one, the first list that can take
 * it or the page's fallback, and else the page's heading; on a page that
 * has just come, its heading before its lists. Focus held anywhere is left
 * alone. */
export function rescueFocus(options: RescueOptions = {}): void {
  if (!focusIsLost()) {
    handedTo = null;
    return;
  }
  if (takeHandedFocus() || focusOn(byFocusKey(focusKeyOf(options.lost ?? null)))) return;
  const dialog = openDialog();
  if (dialog) {
    // Nothing behind an open dialog may take the focus.
    if (!focusOn(dialog.querySelector<HTMLElement>(focusableSelector))) focusOn(dialog);
    return;
  }
  if (options.newPage) {
    if (focusOn(pageHeading()) || takeListFocus()) return;
    return;
  }
  if (takeListFocus()) return;
  focusOn(pageHeading());
}

/** `rescueFocus` once the current change has been committed, so that the
 * page it looks at is the new one. */
export function rescueFocusSoon(options: RescueOptions = {}): void {
  queueMicrotask(() => rescueFocus(options));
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

/** Watches the whole document for a focused control that goes away without
 * a part of the page above seeing to the focus (a page that replaced the
 * last one, an entry its list rendered anew, a card of the tour): the focus
 * is rescued. When `path`, the page's path, has changed since the control
 * took the focus, it goes to the new page's heading. */
export function useFocusWatch(path: string): void {
  const currentPath = useRef(path);
  currentPath.current = path;
  useEffect(() => {
    let lastFocused: Element | null = document.activeElement;
    let focusedOnPath = currentPath.current;
    const onFocusIn = (event: FocusEvent) => {
      lastFocused = event.target instanceof Element ? event.target : null;
      focusedOnPath = currentPath.current;
    };
    const check = () => {
      if (lastFocused === null || !focusIsLost()) return;
      // A control the user left for nothing (a click beside every control)
      // is still there and usable: that focus stays where the user put it.
      if (lastFocused.isConnected && !lastFocused.matches(":disabled")) return;
      const lost = lastFocused;
      const newPage = currentPath.current !== focusedOnPath;
      lastFocused = null;
      // After the rescues that the change itself asked for (a closed
      // dialog's, for its opener), which know better where the focus goes.
      // A page still on its way (a navigation rendered later than the
      // change) is watched on until it takes the focus.
      queueMicrotask(() => {
        rescueFocus({ lost, newPage });
        if (focusIsLost() && lastFocused === null) lastFocused = lost;
      });
    };
    document.addEventListener("focusin", onFocusIn);
    // A removed control does not always tell its blur: every change of the
    // page is looked at once it is done.
    const observer = new MutationObserver(check);
    observer.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ["disabled"] });
    return () => {
      document.removeEventListener("focusin", onFocusIn);
      observer.disconnect();
    };
  }, []);
}
