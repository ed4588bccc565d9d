import { useEffect, useRef } from "react";

/** The nearest ancestor that scrolls its content, else the document's. */
export function scrollingAncestor(element: Element): Element | null {
  for (let node = element.parentElement; node !== null; node = node.parentElement) {
    const { overflowY } = getComputedStyle(node);
    if ((overflowY === "auto" || overflowY === "scroll") && node.scrollHeight > node.clientHeight) return node;
  }
  return document.scrollingElement;
}

/** How far the page around the element can still scroll up: its offset. */
export function scrollUpRoomOf(selector: string | undefined): number {
  if (!selector) return 0;
  try {
    const element = document.querySelector(selector);
    return element === null ? 0 : (scrollingAncestor(element)?.scrollTop ?? 0);
  } catch {
    return 0;
  }
}

/** Scrolls the page around the step's target, smoothly, by `by` pixels (down
 * when positive), while the card's placement asks for that to make room
 * beside the target. A scroll starts again only for another end point: a
 * scroll under way is not begun anew on every frame it moves the target. */
export function useRoomBelowZone(selector: string | undefined, by: number, stepKey: number): void {
  const lastEnd = useRef<number | null>(null);
  useEffect(() => {
    lastEnd.current = null;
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
    if (scroller === null) return;
    const top = Math.max(0, scroller.scrollTop + by);
    if (lastEnd.current !== null && Math.abs(lastEnd.current - top) < 2) return;
    lastEnd.current = top;
    scroller.scrollTo?.({ top, behavior: "smooth" });
  });
}
