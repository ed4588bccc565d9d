import { useEffect, useRef } from "react";
import { scrollForRoomBelow, type Size } from "./cardPlacement";

/** The nearest ancestor that scrolls its content, else the document's. */
function scrollingAncestor(element: Element): Element | null {
  for (let node = element.parentElement; node !== null; node = node.parentElement) {
    const { overflowY } = getComputedStyle(node);
    if ((overflowY === "auto" || overflowY === "scroll") && node.scrollHeight > node.clientHeight) return node;
  }
  return document.scrollingElement;
}

/** Scrolls the page, smoothly, until the card fits below the step's drop
 * zone, while its placement asks for that. The distance is measured from
 * the zone at the moment of scrolling, and a scroll starts again only for
 * another end point: a scroll under way is not begun anew on every frame it
 * moves the zone. */
export function useRoomBelowZone(zoneSelector: string | undefined, wanted: boolean, card: Size, viewport: Size, stepKey: number): void {
  const lastEnd = useRef<number | null>(null);
  useEffect(() => {
    lastEnd.current = null;
  }, [stepKey]);
  useEffect(() => {
    if (!wanted || !zoneSelector) return;
    const zone = document.querySelector(zoneSelector);
    const scroller = zone === null ? null : scrollingAncestor(zone);
    if (zone === null || scroller === null) return;
    const by = scrollForRoomBelow(zone.getBoundingClientRect(), card, viewport);
    if (by < 1) return;
    const top = scroller.scrollTop + by;
    if (lastEnd.current !== null && Math.abs(lastEnd.current - top) < 2) return;
    lastEnd.current = top;
    scroller.scrollTo?.({ top, behavior: "smooth" });
  });
}
