import { useCallback, useLayoutEffect, useMemo, useRef, useState, type RefObject } from "react";
import { flushSync } from "react-dom";
import { rowPieces, rowWindow, sameWindow, type RowPiece, type RowWindow } from "./rowWindow";

/** A list's row height: assumed until a row has been measured, then the
 * measured one, kept for the list's next mount. Coming back to the list, the
 * page then has its full height at once and a remembered offset lands. */
export interface RowHeightMemory {
  current: number;
}

export function rowHeightMemory(assumed: number): RowHeightMemory {
  return { current: assumed };
}

export interface RowWindowOptions<R> {
  rowHeight: RowHeightMemory;
  /** The element that scrolls the list; without it, the layout's main area. */
  scroller?: RefObject<HTMLElement | null>;
  /** Which row it is, wherever it stands: one key per row, the same across
   * changes of the list. The focus is kept on a row by it, so rows that come
   * or go before the focused one move the focus along with its row. */
  keyOf: (row: R) => string;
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

interface Shown {
  window: RowWindow;
  /** The key of the row that holds the focus. */
  focused: string | null;
}

interface RowPositions<R> {
  rows: readonly R[];
  /** Built on the first look-up that misses, in one pass. */
  byKey: Map<string, number> | null;
}

/** Where the row with `key` stands in `positions.rows`, or null when it is
 * not there. `near`, the row's last place, is tried first: most changes
 * leave the focused row where it was. */
function findRow<R>(positions: RowPositions<R>, keyOf: (row: R) => string, key: string, near: number | null): number | null {
  const { rows } = positions;
  if (near !== null && near < rows.length && keyOf(rows[near]) === key) return near;
  if (positions.byKey === null) {
    const byKey = new Map<string, number>();
    for (let index = 0; index < rows.length; index++) {
      const rowKey = keyOf(rows[index]);
      if (!byKey.has(rowKey)) byKey.set(rowKey, index);
    }
    positions.byKey = byKey;
  }
  return positions.byKey.get(key) ?? null;
}

/** Stands in for the view while nothing can be measured (a test document). */
function viewportHeight(): number {
  return window.innerHeight || document.documentElement.clientHeight || 800;
}

/** The rows of a long list that are rendered: those in or near the view of
 * the element that scrolls it, and the row that holds the focus, for as long
 * as it has it, so that keys act on it wherever the view is. Followed on
 * every scroll and resize, and measured again after every render, before it
 * is painted.
 *
 * The focused row is known by its key, so it stays the same row while the
 * list changes around it. Rendered elements must be keyed by the same key.
 * When the focused row leaves the list, the focus goes to the list element
 * itself, not to whichever row takes its place. */
export function useRowWindow<E extends HTMLElement, R>(rows: readonly R[], options: RowWindowOptions<R>): RowWindowState<E> {
  const { rowHeight: memory, scroller, keyOf } = options;
  const count = rows.length;
  const list = useRef<E>(null);
  const [rowHeight, setRowHeight] = useState(memory.current);
  // Until the first measurement: the rows a window's height from the top.
  const [shown, setShown] = useState<Shown>(() => ({
    window: rowWindow(Number.MAX_SAFE_INTEGER, memory.current, 0, typeof window === "undefined" ? 0 : window.innerHeight),
    focused: null,
  }));
  /** The key of the row that holds the focus, as the last focus event told,
   * and the element that took it. */
  const focusedKey = useRef<string | null>(null);
  const focusedElement = useRef<Element | null>(null);
  /** The pieces and rows as rendered: the nth child of the list is the nth
   * piece. */
  const rendered = useRef<{ pieces: readonly RowPiece[]; rows: readonly R[]; keyOf: (row: R) => string }>({ pieces: [], rows, keyOf });
  const positions = useRef<RowPositions<R>>({ rows, byKey: null });
  if (positions.current.rows !== rows) positions.current = { rows, byKey: null };
  /** The focused row's place at the last render. */
  const focusedAt = useRef<number | null>(null);
  /** Whether the hook made the list element focusable, to take it back. */
  const madeFocusable = useRef(false);

  const start = Math.min(shown.window.start, count);
  const end = Math.min(shown.window.end, count);
  // Looked up again for a new list or another focused row only.
  const focused = useMemo(
    () => (shown.focused === null ? null : findRow(positions.current, keyOf, shown.focused, focusedAt.current)),
    [rows, keyOf, shown.focused],
  );
  const shownWindow = useMemo(() => ({ start, end }), [start, end]);
  const pieces = useMemo(() => rowPieces(count, shownWindow, focused), [count, shownWindow, focused]);
  // Before the measurement below, which finds a row through it.
  useLayoutEffect(() => {
    rendered.current = { pieces, rows, keyOf };
    focusedAt.current = focused;
  }, [pieces, rows, keyOf, focused]);

  // The focused row has left the list and its element has gone with the
  // focus: the list itself takes the focus, so that it stays where the user
  // was and no other row's control is acted on unasked. A row that only
  // moved keeps its element, and React keeps the focus on it.
  useLayoutEffect(() => {
    const element = list.current;
    const lost = focusedElement.current;
    if (!element || focusedKey.current === null || lost === null || lost.isConnected) return;
    focusedKey.current = null;
    focusedElement.current = null;
    const active = document.activeElement;
    if (active !== null && active !== document.body) return;
    if (!element.hasAttribute("tabindex")) {
      element.tabIndex = -1;
      madeFocusable.current = true;
    }
    element.focus({ preventScroll: true });
  });

  const viewOf = useCallback(
    (element: HTMLElement): HTMLElement | null => scroller?.current ?? element.closest("main"),
    [scroller],
  );

  const measure = useCallback(() => {
    const element = list.current;
    if (!element) return;
    const view = viewOf(element);
    const measurable = view !== null && view.clientHeight > 0;
    const viewTop = measurable ? view.getBoundingClientRect().top : 0;
    const viewHeight = measurable ? view.clientHeight : viewportHeight();

    const firstRow = rendered.current.pieces.findIndex((piece) => piece.kind === "row");
    const height = firstRow < 0 ? 0 : (element.children[firstRow]?.getBoundingClientRect().height ?? 0);
    let current = memory.current;
    if (height > 0 && Math.abs(height - current) > 0.01) {
      memory.current = current = height;
      setRowHeight(height);
    }
    // A focused element that went away took the focus with it.
    if (focusedKey.current !== null && !element.contains(document.activeElement)) {
      focusedKey.current = null;
      focusedElement.current = null;
    }
    const rowsTop = element.getBoundingClientRect().top - viewTop;
    const next: Shown = { window: rowWindow(count, current, rowsTop, viewHeight), focused: focusedKey.current };
    setShown((before) => (sameWindow(before.window, next.window) && before.focused === next.focused ? before : next));
  }, [count, memory, viewOf]);

  useLayoutEffect(measure);

  useLayoutEffect(() => {
    const element = list.current;
    const view = element ? viewOf(element) : null;
    if (!element) return;
    // Rendered before the scrolled list is painted, so no blank rows show.
    const onScroll = () => flushSync(measure);
    view?.addEventListener("scroll", onScroll, { passive: true });
    const resize = view && typeof ResizeObserver === "function" ? new ResizeObserver(() => measure()) : null;
    if (view) resize?.observe(view);

    const rowKeyOf = (target: EventTarget | null): string | null => {
      let node = target instanceof Element ? target : null;
      while (node && node.parentElement !== element) node = node.parentElement;
      if (!node) return null;
      const shown = rendered.current;
      const piece = shown.pieces[Array.prototype.indexOf.call(element.children, node) as number];
      return piece?.kind === "row" ? shown.keyOf(shown.rows[piece.index]) : null;
    };
    const onFocusIn = (event: FocusEvent) => {
      focusedKey.current = rowKeyOf(event.target);
      focusedElement.current = focusedKey.current === null ? null : (event.target as Element);
      measure();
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
        focusedKey.current = null;
        focusedElement.current = null;
        measure();
      }, 0);
    };
    element.addEventListener("focusin", onFocusIn);
    element.addEventListener("focusout", onFocusOut);
    return () => {
      view?.removeEventListener("scroll", onScroll);
      resize?.disconnect();
      element.removeEventListener("focusin", onFocusIn);
      element.removeEventListener("focusout", onFocusOut);
      clearTimeout(letGo);
    };
  }, [measure, viewOf]);

  const scrollToRow = useCallback(
    (index: number) => {
      const element = list.current;
      const view = element ? viewOf(element) : null;
      if (!element || !view || view.clientHeight === 0) return;
      const rowsTop = element.getBoundingClientRect().top - view.getBoundingClientRect().top + view.scrollTop;
      const height = memory.current;
      view.scrollTop = Math.max(0, rowsTop + index * height - (view.clientHeight - height) / 2);
    },
    [memory, viewOf],
  );

  return { list, pieces, window: shownWindow, rowHeight, scrollToRow };
}
