import { useCallback, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { flushSync } from "react-dom";
import { rowWindow, sameWindow, type RowWindow } from "./rowWindow";

/** A row's height before one has been measured. */
const assumedRowHeight = 53;
/** The measured height, kept for the next mount: coming back to the list, the
 * page then has its full height at once and the remembered offset lands. */
let knownRowHeight = assumedRowHeight;

export interface RowWindowState {
  /** The table body that holds the rows. */
  body: RefObject<HTMLTableSectionElement>;
  /** The rows to render; every row while there is no layout to measure. */
  window: RowWindow;
  rowHeight: number;
  /** Scrolls the main area so that the row stands in the middle of the view;
   * the window follows with the scroll. */
  scrollToRow: (index: number) => void;
}

/** The rows of a table body that lie in or near the view of the layout's
 * main area, which scrolls the whole page. Followed on every scroll and
 * resize, and measured again after every render, before it is painted. */
export function useRowWindow(count: number): RowWindowState {
  const body = useRef<HTMLTableSectionElement>(null);
  const [rowHeight, setRowHeight] = useState(knownRowHeight);
  // Until the first measurement: the rows a window's height from the top.
  const [measured, setMeasured] = useState<RowWindow>(() =>
    rowWindow(Number.MAX_SAFE_INTEGER, knownRowHeight, 0, typeof window === "undefined" ? 0 : window.innerHeight),
  );
  const [hasLayout, setHasLayout] = useState(true);

  const measure = useCallback(() => {
    const element = body.current;
    const view = element?.closest("main");
    // Without a layout (a hidden page, a test document) nothing can be
    // measured: every row is rendered.
    if (!element || !view || view.clientHeight === 0) {
      setHasLayout(false);
      return;
    }
    setHasLayout(true);
    const row = element.querySelector<HTMLElement>("tr[data-contact-id]");
    const height = row?.getBoundingClientRect().height ?? 0;
    let current = knownRowHeight;
    if (height > 0 && Math.abs(height - knownRowHeight) > 0.01) {
      knownRowHeight = current = height;
      setRowHeight(height);
    }
    const rowsTop = element.getBoundingClientRect().top - view.getBoundingClientRect().top;
    const next = rowWindow(count, current, rowsTop, view.clientHeight);
    setMeasured((before) => (sameWindow(before, next) ? before : next));
  }, [count]);

  useLayoutEffect(measure);

  const scrollToRow = useCallback((index: number) => {
    const element = body.current;
    const view = element?.closest("main");
    if (!element || !view || view.clientHeight === 0) return;
    const rowsTop = element.getBoundingClientRect().top - view.getBoundingClientRect().top + view.scrollTop;
    view.scrollTop = Math.max(0, rowsTop + index * knownRowHeight - (view.clientHeight - knownRowHeight) / 2);
  }, []);

  useLayoutEffect(() => {
    const view = body.current?.closest("main");
    if (!view) return;
    // Rendered before the scrolled page is painted, so no blank rows show.
    const onScroll = () => flushSync(measure);
    view.addEventListener("scroll", onScroll, { passive: true });
    const resize = typeof ResizeObserver === "function" ? new ResizeObserver(() => measure()) : null;
    resize?.observe(view);
    return () => {
      view.removeEventListener("scroll", onScroll);
      resize?.disconnect();
    };
  }, [measure]);

  const start = hasLayout ? Math.min(measured.start, count) : 0;
  const end = hasLayout ? Math.min(measured.end, count) : count;
  return { body, window: { start, end }, rowHeight, scrollToRow };
}
