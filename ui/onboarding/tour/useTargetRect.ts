import { useEffect, useRef, useState } from "react";
import { sameRect, type TargetRect } from "./cardPlacement";

/** How long a step waits for its target before the card stands centred. */
export const targetWaitMs = 1200;

function findTarget(selector: string): Element | null {
  try {
    return document.querySelector(selector);
  } catch {
    // A selector the page cannot read finds nothing, like a missing target.
    return null;
  }
}

/** Follows the step's target once per animation frame while its route is
 * shown: a target that appears late is still found, one that moves (the page
 * scrolls) is followed. The previous rectangle stays until the new target is
 * found, or until the wait is over; a target that never gets a size counts as
 * missing. The target is scrolled into view when first found, unless
 * `reveal` is false (an element inside the target, followed beside it). */
export function useTargetRect(target: string | undefined, onRoute: boolean, stepIndex: number, reveal = true): TargetRect | null {
  const [rect, setRect] = useState<TargetRect | null>(null);
  const stored = useRef<TargetRect | null>(null);

  useEffect(() => {
    const store = (next: TargetRect | null) => {
      stored.current = next;
      setRect(next);
    };
    if (!target) {
      store(null);
      return;
    }
    if (!onRoute) return;

    const deadline = Date.now() + targetWaitMs;
    let scrolled = false;
    let frame = 0;
    const tick = () => {
      const element = findTarget(target);
      let found = false;
      if (element) {
        if (!scrolled && reveal) {
          scrolled = true;
          element.scrollIntoView?.({ block: "center", behavior: "smooth" });
        }
        const box = element.getBoundingClientRect();
        if (box.width > 0 || box.height > 0) {
          found = true;
          const next = { top: box.top, left: box.left, width: box.width, height: box.height };
          if (!sameRect(stored.current, next)) store(next);
        }
      }
      if (!found && stored.current !== null && Date.now() >= deadline) store(null);
      frame = requestAnimationFrame(tick);
    };
    frame = requestAnimationFrame(tick);
    return () => cancelAnimationFrame(frame);
  }, [target, onRoute, stepIndex, reveal]);

  return rect;
}
