// Which rows of a long list of rows of one height lie in or near the view.
// Only those are rendered; spacers above and below stand in for the rest,
// so the list has its full height and the page scrolls as if all were there.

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
