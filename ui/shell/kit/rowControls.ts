import { focusableSelector } from "./focusTrap";

// A windowed list's rows are its list element's children; their controls
// are the focusable elements inside them, counted in document order.

/** A row and which of its controls, by their order in the row. */
export interface RowControl {
  key: string;
  control: number;
}

export function controlsOf(row: Element | null | undefined): HTMLElement[] {
  return row ? Array.from(row.querySelectorAll<HTMLElement>(focusableSelector)) : [];
}

/** The child of `list` that holds `target`, or null when it is outside. */
export function rowOf(list: Element, target: EventTarget | null): Element | null {
  let node = target instanceof Element ? target : null;
  while (node && node.parentElement !== list) node = node.parentElement;
  return node;
}

/** Focuses the control at `control` in the row (its first one when it has
 * fewer), without scrolling the page; false when there is none. */
export function focusControl(row: Element | null, control: number): boolean {
  const controls = controlsOf(row);
  const target = controls[control] ?? controls[0];
  if (!target) return false;
  target.focus({ preventScroll: true });
  return document.activeElement === target;
}

/** Whether no element holds the focus, so that the list may give it. */
export function focusIsFree(): boolean {
  const active = document.activeElement;
  return active === null || active === document.body;
}
