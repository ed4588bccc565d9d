import { useCallback, useEffect, useRef } from "react";
import type { FocusedRow } from "./focusedRow";
import { controlsOf, focusControl, focusIsFree, type RowControl } from "./rowControls";
import type { MeasuredWindow } from "./useMeasuredWindow";
import type { RenderedRows } from "./useRenderedRows";

/** Where a list stands and whether the page was come back to (a back step,
 * or a link back to the list). */
export interface ListReturn {
  path: string;
  restore: boolean;
}

/** Per list path, the row whose link was followed last, for the way back. */
const openedRows = new Map<string, RowControl>();

/** The row to give the focus to as the list at `returnTo` mounts: on the way
 * back to it, the row whose link was followed last. Taken once; a list
 * mounted anew without coming back forgets it. */
export function takeOpenedRow(returnTo: ListReturn | undefined): RowControl | null {
  const opened = returnTo?.restore ? openedRows.get(returnTo.path) : undefined;
  if (returnTo) openedRows.delete(returnTo.path);
  return opened ?? null;
}

/** The way back to a row: a link followed from a row is noted for the list's
 * path (by the function returned, told of every act on a row), and on the
 * way back, when that row has left the list, the first row in view takes
 * the focus in its place. */
export function useWayBack(
  returnTo: ListReturn | undefined,
  focus: FocusedRow,
  rendered: Pick<RenderedRows, "keyAt" | "rowAt">,
  view: Pick<MeasuredWindow, "firstRowInView" | "measure">,
): (event: Event, row: Element, key: string) => void {
  const returnPath = useRef(returnTo?.path);
  returnPath.current = returnTo?.path;

  // Coming back to the list for a row that has left it: the first row in
  // view takes the focus, once the page has its remembered scroll.
  useEffect(() => {
    const wanted = focus.pending;
    if (!wanted) return;
    focus.pending = null;
    if (!focusIsFree()) return;
    const index = view.firstRowInView();
    if (index === null) return;
    if (!focusControl(rendered.rowAt(index), wanted.control)) {
      focus.pending = { key: rendered.keyAt(index), control: wanted.control };
      view.measure();
    }
    // Once, at mount: later changes of the list ask nothing.
  }, []);

  return useCallback((event: Event, row: Element, key: string) => {
    const path = returnPath.current;
    if (path === undefined) return;
    const link = event.type === "click" && event.target instanceof Element ? event.target.closest("a[href]") : null;
    if (link !== null && row.contains(link)) {
      openedRows.set(path, { key, control: Math.max(0, controlsOf(row).indexOf(link as HTMLElement)) });
    }
  }, []);
}
