// Which rows of a long list of rows of one height are rendered: those in or
// near the view, and the row that holds the focus with its neighbours.
// Gaps stand in for the rest, so the list keeps its full height and scrolls
// as if every row were there.

export interface RowWindow {
  /** The first rendered row. */
  start: number;
  /** One past the last rendered row. */
  end: number;
}

/** Rows rendered beyond either edge of the view, so that a short scroll or a
 * Tab to the next row finds it there. */
export const overscanRows = 12;
/** The window's bounds move in steps of this many rows, so that a scroll of a
 * few pixels renders nothing. */
export const windowStep = 8;
/** Rows kept on either side of the focused one, so that Tab and Shift+Tab
 * from it reach the next and the previous row wherever the view is. */
export const focusNeighbours = 1;

/** The window for `count` rows of `rowHeight` pixels whose first row begins
 * `rowsTop` pixels below the view's top (negative once scrolled past it),
 * in a view `viewHeight` pixels high. */
export function rowWindow(count: number, rowHeight: number, rowsTop: number, viewHeight: number): RowWindow {
  const first = Math.floor(-rowsTop / rowHeight) - overscanRows;
  const last = Math.ceil((viewHeight - rowsTop) / rowHeight) + overscanRows;
  const start = Math.min(count, Math.max(0, Math.floor(first / windowStep) * windowStep));
  const end = Math.min(count, Math.max(start, Math.ceil(last / windowStep) * windowStep));
  return { start, end };
}

export function sameWindow(a: RowWindow, b: RowWindow): boolean {
  return a.start === b.start && a.end === b.end;
}

/** One element of a windowed list, in order: a rendered row, or a gap that
 * stands in for `rows` rows that are not rendered. */
export type RowPiece = { kind: "row"; index: number } | { kind: "gap"; key: string; rows: number };

/** The pieces of a list of `count` rows that renders the window and the row
 * `focused` (null for none) with its neighbours, each at its place.
 *
 * A gap's key names the first row it stands for (the last gap is "gap:end"),
 * so keys keep the rows' order: rendering the next pieces never moves a row
 * that stays, and a focused row keeps its element and with it the focus. */
export function rowPieces(count: number, window: RowWindow, focused: number | null): RowPiece[] {
  const runs: RowWindow[] = [];
  const shown = { start: Math.min(window.start, count), end: Math.min(window.end, count) };
  if (shown.end > shown.start) runs.push(shown);
  if (focused !== null && focused >= 0 && focused < count) {
    const kept = { start: Math.max(0, focused - focusNeighbours), end: Math.min(count, focused + focusNeighbours + 1) };
    const joined = runs.length === 1 && kept.start <= shown.end && kept.end >= shown.start;
    if (joined) runs[0] = { start: Math.min(shown.start, kept.start), end: Math.max(shown.end, kept.end) };
    else if (runs.length === 1 && kept.start < shown.start) runs.unshift(kept);
    else runs.push(kept);
  }

  const pieces: RowPiece[] = [];
  let next = 0;
  for (const run of runs) {
    if (run.start > next) pieces.push({ kind: "gap", key: `gap:${next}`, rows: run.start - next });
    for (let index = run.start; index < run.end; index++) pieces.push({ kind: "row", index });
    next = run.end;
  }
  if (next < count) pieces.push({ kind: "gap", key: "gap:end", rows: count - next });
  return pieces;
}
