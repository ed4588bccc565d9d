import { useRef } from "react";
import type { RowControl } from "./rowControls";

/** What a windowed list knows of the focus in its rows: told by the focus
 * events it hears and by the moves of the focus it makes itself. */
export interface FocusedRow {
  /** The key of the row that holds the focus, as the last focus event told,
   * the element that took it and its place among the row's controls. */
  key: string | null;
  element: Element | null;
  control: number;
  /** The row whose control the user last clicked or pressed a key on. */
  actedOn: string | null;
  /** A row to give the focus to once it is rendered. */
  pending: RowControl | null;
}

/** Made once, when the list mounts, with the row that waits for the focus
 * then. */
export function useFocusedRow(pendingAtMount: () => RowControl | null): FocusedRow {
  const made = useRef<FocusedRow | null>(null);
  if (made.current === null) made.current = { key: null, element: null, control: 0, actedOn: null, pending: pendingAtMount() };
  return made.current;
}

export function forgetFocus(focus: FocusedRow): void {
  focus.key = null;
  focus.element = null;
}

/** The row kept rendered beside the rows in view: the one that holds the
 * focus, for as long as it has it, else the one waiting for it, until it
 * has it. */
export function rowToKeep(focus: FocusedRow, list: Element): string | null {
  // A focused element that went away took the focus with it.
  if (focus.key !== null && !list.contains(document.activeElement)) forgetFocus(focus);
  return focus.key ?? focus.pending?.key ?? null;
}
