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

export interface RowWindowOptions {
  rowHeight: RowHeightMemory;
  /** The element that scrolls the list; without it, the layout's main area. */
  scroller?: RefObject<HTMLElement | null>;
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
  focused: number | null;
}

/** Stands in for the view while nothing can be measured (a test document). */
function viewportHeight(): number {
  return window.innerHeight || document.documentElement.clientHeight || 800;
}

/** The rows of a long list that are rendered: those in or near the view of
 * the element that scrolls it, and the row that holds the focus, for as long
 * as it has it, so that keys act on it wherever the view is. Followed on
 * every scroll and resize, and measured again after every render, before it
 * is painted. */
export function useRowWindow<E extends HTMLElement>(count: number, options: RowWindowOptions): RowWindowState<E> {
  const { rowHeight: memory, scroller } = options;
  const list = useRef<E>(null);
  const [rowHeight, setRowHeight] = useState(memory.current);
  // Until the first measurement: the rows a window's height from the top.
  const [shown, setShown] = useState<Shown>(() => ({
    window: rowWindow(Number.MAX_SAFE_INTEGER, memory.current, 0, typeof window === "undefined" ? 0 : window.innerHeight),
    focused: null,
  }));
  /** The row that holds the focus, as the last focus event told. */
  const focusedRow = useRef<number | null>(null);
  /** The pieces as rendered: the nth child of the list is the nth piece. */
  const rendered = useRef<readonly RowPiece[]>([]);

  const start = Math.min(shown.window.start, count);
  const end = Math.min(shown.window.end, count);
  const focused = shown.focused !== null && shown.focused < count ? shown.focused : null;
  const shownWindow = useMemo(() => ({ start, end }), [start, end]);
  const pieces = useMemo(() => rowPieces(count, shownWindow, focused), [count, shownWindow, focused]);
  // Before the measurement below, which finds a row through it.
  useLayoutEffect(() => {
    rendered.current = pieces;
  }, [pieces]);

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

    const firstRow = rendered.current.findIndex((piece) => piece.kind === "row");
    const height = firstRow < 0 ? 0 : (element.children[firstRow]?.getBoundingClientRect().height ?? 0);
    let current = memory.current;
    if (height > 0 && Math.abs(height - current) > 0.01) {
      memory.current = current = height;
      setRowHeight(height);
    }
    // A focused element that went away took the focus with it.
    if (focusedRow.current !== null && (focusedRow.current >= count || !element.contains(document.activeElement))) {
      focusedRow.current = null;
    }
    const rowsTop = element.getBoundingClientRect().top - viewTop;
    const next: Shown = { window: rowWindow(count, current, rowsTop, viewHeight), focused: focusedRow.current };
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

    const rowOf = (target: EventTarget | null): number | null => {
      let node = target instanceof Element ? target : null;
      while (node && node.parentElement !== element) node = node.parentElement;
      if (!node) return null;
      const piece = rendered.current[Array.prototype.indexOf.call(element.children, node) as number];
      return piece?.kind === "row" ? piece.index : null;
    };
    const onFocusIn = (event: FocusEvent) => {
      focusedRow.current = rowOf(event.target);
      measure();
    };
    let letGo: ReturnType<typeof setTimeout> | undefined;
    const onFocusOut = (event: FocusEvent) => {
      if (event.relatedTarget instanceof Node && element.contains(event.relatedTarget)) return;
      // Asked once the focus has settled: when the window itself loses the
      // focus, the element keeps it and gets it back on return.
      clearTimeout(letGo);
      letGo = setTimeout(() => {
        if (element.contains(document.activeElement)) return;
        focusedRow.current = null;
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
