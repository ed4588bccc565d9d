import { useCallback, useLayoutEffect, useState, type RefObject } from "react";
import { flushSync } from "react-dom";
import { rowWindow } from "./rowWindow";
import type { RenderedRows } from "./useRenderedRows";

/** A list's row height: assumed until a row has been measured, then the
 * measured one, kept for the list's next mount. Coming back to the list, the
 * page then has its full height at once and a remembered offset lands. */
export interface RowHeightMemory {
  current: number;
}

export function rowHeightMemory(assumed: number): RowHeightMemory {
  return { current: assumed };
}

export interface MeasuredWindow {
  /** The row height last measured. */
  rowHeight: number;
  /** Measures the rows and the view again and renders the rows in and near
   * it, with the row to keep. */
  measure: () => void;
  /** The index of the first row whose top is in the view. */
  firstRowInView: () => number | null;
  /** Scrolls so that the row stands in the middle of the view. */
  scrollToRow: (index: number) => void;
}

/** How far the page's header, stuck to the top of the main area, covers
 * its view: rows under it are not in view. */
function stuckHeaderHeight(view: HTMLElement, viewTop: number): number {
  const header = view.querySelector("header");
  if (header === null || getComputedStyle(header).position !== "sticky") return 0;
  return Math.max(0, header.getBoundingClientRect().bottom - viewTop);
}

/** Stands in for the view while nothing can be measured (a test document). */
function viewportHeight(): number {
  return window.innerHeight || document.documentElement.clientHeight || 800;
}

/** Where the rows of `list` stand in the view of the element that scrolls
 * them (`scroller`, else the layout's main area) and how high they are:
 * measured on every scroll and resize of the view and whenever `measure` is
 * called, and handed to `rendered.show` with `rowToKeep`'s row. */
export function useMeasuredWindow(
  list: RefObject<HTMLElement>,
  count: number,
  memory: RowHeightMemory,
  scroller: RefObject<HTMLElement | null> | undefined,
  rendered: Pick<RenderedRows, "firstRow" | "show">,
  rowToKeep: (list: HTMLElement) => string | null,
): MeasuredWindow {
  const { firstRow, show } = rendered;
  const [rowHeight, setRowHeight] = useState(memory.current);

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

    const height = firstRow()?.getBoundingClientRect().height ?? 0;
    let current = memory.current;
    if (height > 0 && Math.abs(height - current) > 0.01) {
      memory.current = current = height;
      setRowHeight(height);
    }
    const focused = rowToKeep(element);
    const rowsTop = element.getBoundingClientRect().top - viewTop;
    show({ window: rowWindow(count, current, rowsTop, viewHeight), focused });
  }, [list, count, memory, viewOf, firstRow, show, rowToKeep]);

  useLayoutEffect(() => {
    const element = list.current;
    const view = element ? viewOf(element) : null;
    if (!view) return;
    // Rendered before the scrolled list is painted, so no blank rows show.
    const onScroll = () => flushSync(measure);
    view.addEventListener("scroll", onScroll, { passive: true });
    const resize = typeof ResizeObserver === "function" ? new ResizeObserver(() => measure()) : null;
    resize?.observe(view);
    return () => {
      view.removeEventListener("scroll", onScroll);
      resize?.disconnect();
    };
  }, [list, measure, viewOf]);

  const firstRowInView = useCallback((): number | null => {
    const element = list.current;
    if (!element || count === 0) return null;
    const view = viewOf(element);
    const viewTop = view !== null && view.clientHeight > 0 ? view.getBoundingClientRect().top : 0;
    const rowsTop = element.getBoundingClientRect().top - viewTop - (view === null || scroller ? 0 : stuckHeaderHeight(view, viewTop));
    const index = Math.ceil(Math.max(0, -rowsTop) / memory.current);
    return Math.min(count - 1, index);
  }, [list, count, memory, viewOf, scroller]);

  const scrollToRow = useCallback(
    (index: number) => {
      const element = list.current;
      const view = element ? viewOf(element) : null;
      if (!element || !view || view.clientHeight === 0) return;
      const rowsTop = element.getBoundingClientRect().top - view.getBoundingClientRect().top + view.scrollTop;
      const height = memory.current;
      view.scrollTop = Math.max(0, rowsTop + index * height - (view.clientHeight - height) / 2);
    },
    [list, memory, viewOf],
  );

  return { rowHeight, measure, firstRowInView, scrollToRow };
}
