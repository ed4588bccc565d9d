import { useCallback, useLayoutEffect, useRef, type RefObject } from "react";
import { rowToKeep, useFocusedRow } from "./focusedRow";
import type { RowPiece, RowWindow } from "./rowWindow";
import { useKeptFocus } from "./useKeptFocus";
import { rowHeightMemory, useMeasuredWindow, type RowHeightMemory } from "./useMeasuredWindow";
import { useRenderedRows } from "./useRenderedRows";
import { takeOpenedRow, useWayBack, type ListReturn } from "./useWayBack";

export { rowHeightMemory, type RowHeightMemory };

export interface RowWindowOptions<R> {
  rowHeight: RowHeightMemory;
  /** The element that scrolls the list; without it, the layout's main area. */
  scroller?: RefObject<HTMLElement | null>;
  /** Which row it is, wherever it stands: one key per row, the same across
   * changes of the list. The focus is kept on a row by it, so rows that come
   * or go before the focused one move the focus along with its row. */
  keyOf: (row: R) => string;
  /** Where the list stands and whether the page was come back to (a back
   * step, or a link back to the list): a row whose link was followed takes
   * the focus again on the way back. */
  returnTo?: ListReturn;
}

export interface RowWindowState<E extends HTMLElement> {
  /** The element whose children are the pieces, one element per piece. */
  list: RefObject<E>;
  /** What to render, in order. */
  pieces: readonly RowPiece[];
  /** The rows in and near the view. */
  window: RowWindow;
  rowHeight: number;
  /** Scrolls so that the row stands in the middle of the view; the window
   * follows with the scroll. */
  scrollToRow: (index: number) => void;
}

/** The rows of a long list that are rendered: those in or near the view of
 * the element that scrolls it, and the row that holds the focus, for as long
 * as it has it, so that keys act on it wherever the view is. Followed on
 * every scroll and resize, and measured again after every render, before it
 * is painted.
 *
 * The focused row is known by its key, so it stays the same row while the
 * list changes around it. Rendered elements must be keyed by the same key.
 * When the focused row leaves the list because the user acted on it (a
 * click or key on one of its controls), the focus goes to the same control
 * of the row that takes its place, or of the one before at the end; when it
 * leaves otherwise, to the list element itself, so that no other row's
 * control is acted on unasked. In a list with its own scroll box, a focused
 * row is scrolled into the box's view, just enough. */
export function useRowWindow<E extends HTMLElement, R>(rows: readonly R[], options: RowWindowOptions<R>): RowWindowState<E> {
  const { rowHeight: memory, scroller, keyOf, returnTo } = options;
  const list = useRef<E>(null);
  const focus = useFocusedRow(() => takeOpenedRow(returnTo));
  // The layout effects run in the order of these hooks, and it matters: the
  // rendered rows are noted first, as the rest finds rows through them.
  const rendered = useRenderedRows(list, rows, keyOf, memory.current, focus);
  const keep = useCallback((element: HTMLElement) => rowToKeep(focus, element), [focus]);
  const view = useMeasuredWindow(list, rows.length, memory, scroller, rendered, keep);
  const onRowAct = useWayBack(returnTo, focus, rendered, view);
  useKeptFocus({ list, focus, rendered, view, scroller, onRowAct });
  // Measured again after every render, once the focus has been handed on or
  // given above, so that the row that holds it stays rendered. Here and not
  // in useMeasuredWindow, as useKeptFocus, between them, needs its measure.
  useLayoutEffect(view.measure);
  return { list, pieces: rendered.pieces, window: rendered.window, rowHeight: view.rowHeight, scrollToRow: view.scrollToRow };
}
