import { useEffect, useRef } from "react";
import { clamp, fixedPage, type PageRoom, type Size } from "./cardPlacement";

/** The nearest ancestor that scrolls its content, else the document's. */
export function scrollingAncestor(element: Element): Element | null {
  for (let node = element.parentElement; node !== null; node = node.parentElement) {
    const { overflowY } = getComputedStyle(node);
    if ((overflowY === "auto" || overflowY === "scroll") && node.scrollHeight > node.clientHeight) return node;
  }
  return document.scrollingElement;
}

/** The lowest edge in the window of the page's sticky parts over the band
 * from `top` down, at `x`: a header stuck to the top of the page, and what
 * sticks below it. Parts that hold the target itself do not count. */
function stickyCoverBottom(target: Element, x: number, top: number): number {
  if (typeof document.elementsFromPoint !== "function") return top;
  let bottom = top;
  // Each round looks just below what the last one found.
  for (let round = 0; round < 3; round++) {
    let lowest = bottom;
    for (const element of document.elementsFromPoint(x, bottom + 1)) {
      if (element.contains(target) || getComputedStyle(element).position !== "sticky") continue;
      lowest = Math.max(lowest, element.getBoundingClientRect().bottom);
    }
    if (lowest < bottom + 0.5) break;
    bottom = lowest;
  }
  return bottom;
}

/** How far the page around the step's target can scroll either way, and
 * the band of the window it shows below its sticky header. */
export function pageRoomOf(selector: string | undefined, viewport: Size): PageRoom {
  if (!selector) return fixedPage(viewport);
  let element: Element | null = null;
  try {
    element = document.querySelector(selector);
  } catch {
    return fixedPage(viewport);
  }
  const scroller = element === null ? null : scrollingAncestor(element);
  if (element === null || !scroller) return fixedPage(viewport);
  const isDocument = scroller === document.scrollingElement;
  const frame = isDocument ? { top: 0, left: 0, width: viewport.width } : scroller.getBoundingClientRect();
  const target = element.getBoundingClientRect();
  const x = clamp(target.left + target.width / 2, frame.left + 1, frame.left + frame.width - 1);
  return {
    up: scroller.scrollTop,
    down: Math.max(0, scroller.scrollHeight - scroller.clientHeight - scroller.scrollTop),
    top: stickyCoverBottom(element, x, frame.top),
    bottom: isDocument ? viewport.height : frame.top + scroller.clientHeight,
  };
}

/** Frames a smooth scroll may stand still before it counts as over. */
const stillFrames = 6;

/** Watches a smooth scroll of `scroller` to `top`. One that stands still
 * short of its end, cut short as the page was laid out anew under it (the
 * window resized), goes the rest at once: no frame would ask for it again,
 * as the target no longer moves. */
function finishWhenCutShort(scroller: Element, top: number): () => void {
  let frame = 0;
  let still = 0;
  let last = scroller.scrollTop;
  const watch = () => {
    const now = scroller.scrollTop;
    still = Math.abs(now - last) < 0.5 ? still + 1 : 0;
    last = now;
    if (still < stillFrames) {
      frame = requestAnimationFrame(watch);
    } else if (Math.abs(now - top) >= 1) {
      scroller.scrollTo?.({ top });
    }
  };
  frame = requestAnimationFrame(watch);
  return () => cancelAnimationFrame(frame);
}

/** Scrolls the page around the step's target, smoothly, by `by` pixels (down
 * when positive), while the card's placement asks for that to make room
 * beside the target or to bring it out from under the page's header. A
 * scroll starts again only for another end point: a scroll under way is not
 * begun anew on every frame it moves the target. */
export function useRoomBelowZone(selector: string | undefined, by: number, stepKey: number): void {
  const lastEnd = useRef<number | null>(null);
  const stopWatching = useRef<() => void>(() => {});
  useEffect(() => {
    lastEnd.current = null;
    return () => stopWatching.current();
  }, [stepKey]);
  useEffect(() => {
    if (Math.abs(by) < 1 || !selector) return;
    let element: Element | null = null;
    try {
      element = document.querySelector(selector);
    } catch {
      return;
    }
    const scroller = element === null ? null : scrollingAncestor(element);
    if (!scroller) return;
    const top = Math.max(0, scroller.scrollTop + by);
    if (lastEnd.current !== null && Math.abs(lastEnd.current - top) < 2) return;
    lastEnd.current = top;
    scroller.scrollTo?.({ top, behavior: "smooth" });
    stopWatching.current();
    stopWatching.current = finishWhenCutShort(scroller, top);
  });
}
