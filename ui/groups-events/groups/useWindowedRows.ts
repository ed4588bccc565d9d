import { useCallback, useLayoutEffect, useState, type RefObject } from "react";

export interface RowWindow {
  /** First row to render. */
  start: number;
  /** One past the last row to render. */
  end: number;
}

// Rows rendered beyond the visible ones on either side, so that quick
// scrolling does not show blank space before the next update.
const overscanRows = 10;

function viewportHeight(): number {
  return window.innerHeight || document.documentElement.clientHeight || 800;
}

function windowFor(list: HTMLElement | null, count: number, rowHeight: number): RowWindow {
  const top = list ? list.getBoundingClientRect().top : 0;
  const first = Math.floor(Math.max(0, -top) / rowHeight) - overscanRows;
  const last = Math.ceil((viewportHeight() - top) / rowHeight) + overscanRows;
  const start = Math.min(Math.max(0, first), count);
  return { start, end: Math.min(count, Math.max(start, last)) };
}

/** The rows of a long list of fixed-height rows that lie in or near the
 * viewport, wherever the list scrolls: in its own box or in the page. Only
 * those need to be in the document. */
export function useWindowedRows(listRef: RefObject<HTMLElement | null>, count: number, rowHeight: number): RowWindow {
  const [range, setRange] = useState<RowWindow>(() => windowFor(null, count, rowHeight));

  const update = useCallback(() => {
    const next = windowFor(listRef.current, count, rowHeight);
    setRange((current) => (current.start === next.start && current.end === next.end ? current : next));
  }, [listRef, count, rowHeight]);

  useLayoutEffect(() => {
    update();
    // Scroll events do not bubble; listening in the capture phase hears every
    // scrolling box of the page, whichever holds the list.
    window.addEventListener("scroll", update, { capture: true, passive: true });
    window.addEventListener("resize", update);
    return () => {
      window.removeEventListener("scroll", update, { capture: true });
      window.removeEventListener("resize", update);
    };
  }, [update]);

  // Until the effect has measured, a shrunk list must not leave the window
  // past its end.
  return range.end > count ? windowFor(listRef.current, count, rowHeight) : range;
}
