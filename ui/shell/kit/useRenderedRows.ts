import { useCallback, useLayoutEffect, useMemo, useRef, useState, type RefObject } from "react";
import type { FocusedRow } from "./focusedRow";
import { findRow, rowPositions, type RowPositions } from "./rowPositions";
import { rowPieces, rowWindow, sameWindow, type RowPiece, type RowWindow } from "./rowWindow";

/** The rows to render: those in and near the view, as last measured, and
 * the row kept rendered beside them, by its key. */
export interface Shown {
  window: RowWindow;
  focused: string | null;
}

export interface RenderedRows {
  /** What to render, in order: the nth child of the list is the nth piece. */
  pieces: readonly RowPiece[];
  window: RowWindow;
  /** Renders what `next` names, unless it is what is rendered. */
  show: (next: Shown) => void;
  /** The kept row's place at the last render. */
  focusedAt: () => number | null;
  /** Where the row with `key` stands among the rows rendered last. */
  find: (key: string) => number | null;
  /** The key of the row at `index` among the rows rendered last. */
  keyAt: (index: number) => string;
  /** The rendered element of the row at `index`, if it is rendered. */
  rowAt: (index: number) => Element | null;
  /** The key of the row whose element, a child of the list, is `row`; null
   * for a gap. */
  keyOfRow: (row: Element | null) => string | null;
  /** The element of the first rendered row. */
  firstRow: () => Element | null;
}

interface Rendered<R> {
  pieces: readonly RowPiece[];
  rows: readonly R[];
  keyOf: (row: R) => string;
}

/** Which rows of the list are rendered and which element renders which: the
 * window that `show` was last given, and the kept row, looked up again for a
 * new list or another kept row only. Until the first `show`, the rows a
 * window's height from the top. */
export function useRenderedRows<R>(
  list: RefObject<HTMLElement>,
  rows: readonly R[],
  keyOf: (row: R) => string,
  assumedRowHeight: number,
  focus: Readonly<Pick<FocusedRow, "actedOn" | "pending">>,
): RenderedRows {
  const count = rows.length;
  const [shown, setShown] = useState<Shown>(() => ({
    window: rowWindow(Number.MAX_SAFE_INTEGER, assumedRowHeight, 0, typeof window === "undefined" ? 0 : window.innerHeight),
    focused: focus.pending?.key ?? null,
  }));
  const rendered = useRef<Rendered<R>>({ pieces: [], rows, keyOf });
  const positions = useRef<RowPositions<R>>(rowPositions(rows));
  if (positions.current.rows !== rows) positions.current = rowPositions(rows);
  const focusedAt = useRef<number | null>(null);

  const start = Math.min(shown.window.start, count);
  const end = Math.min(shown.window.end, count);
  // A row the user removed leaves its place to the next one (the previous at
  // the end), which is rendered there to take the focus.
  const focused = useMemo(() => {
    if (shown.focused === null) return null;
    const at = findRow(positions.current, keyOf, shown.focused, focusedAt.current);
    if (at !== null || focus.actedOn !== shown.focused || focusedAt.current === null || count === 0) return at;
    return Math.min(focusedAt.current, count - 1);
  }, [rows, keyOf, shown.focused, count, focus]);
  const shownWindow = useMemo(() => ({ start, end }), [start, end]);
  const pieces = useMemo(() => rowPieces(count, shownWindow, focused), [count, shownWindow, focused]);
  // Before the measurement and the moves of the focus, which find rows
  // through it.
  useLayoutEffect(() => {
    rendered.current = { pieces, rows, keyOf };
    focusedAt.current = focused;
  }, [pieces, rows, keyOf, focused]);

  const show = useCallback((next: Shown) => {
    setShown((before) => (sameWindow(before.window, next.window) && before.focused === next.focused ? before : next));
  }, []);
  const getFocusedAt = useCallback(() => focusedAt.current, []);
  const find = useCallback((key: string) => findRow(positions.current, rendered.current.keyOf, key, null), []);
  const keyAt = useCallback((index: number) => {
    const { rows, keyOf } = rendered.current;
    return keyOf(rows[index]);
  }, []);
  const elementAt = useCallback(
    (piece: number): Element | null => (piece < 0 ? null : (list.current?.children[piece] ?? null)),
    [list],
  );
  const rowAt = useCallback(
    (index: number) => elementAt(rendered.current.pieces.findIndex((piece) => piece.kind === "row" && piece.index === index)),
    [elementAt],
  );
  const firstRow = useCallback(() => elementAt(rendered.current.pieces.findIndex((piece) => piece.kind === "row")), [elementAt]);
  const keyOfRow = useCallback((row: Element | null): string | null => {
    if (!row?.parentElement) return null;
    const { pieces, rows, keyOf } = rendered.current;
    const piece = pieces[Array.prototype.indexOf.call(row.parentElement.children, row) as number];
    return piece?.kind === "row" ? keyOf(rows[piece.index]) : null;
  }, []);

  return { pieces, window: shownWindow, show, focusedAt: getFocusedAt, find, keyAt, rowAt, keyOfRow, firstRow };
}
