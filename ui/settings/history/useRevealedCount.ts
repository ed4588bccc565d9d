import { useEffect, useState } from "react";

// A full log holds more than ten thousand entries; drawing them all took the
// page seconds. The list shows its newest entries first and draws the next
// ones as the end of the list comes near the window.

export const firstRevealed = 150;
export const moreRevealed = 300;
/** How far below the window the next entries are drawn already. */
const revealMargin = "1500px";

/** How many of `total` rows to draw, and the element to put after them that
 * draws more when it comes near. Without IntersectionObserver every row is
 * drawn at once. */
export function useRevealedCount(total: number): { count: number; setSentinel: (element: HTMLElement | null) => void } {
  const [revealed, setRevealed] = useState(firstRevealed);
  const [sentinel, setSentinel] = useState<HTMLElement | null>(null);
  const observable = typeof IntersectionObserver === "function";
  const count = observable ? Math.min(total, revealed) : total;

  useEffect(() => {
    if (!observable || sentinel === null || count >= total) return;
    // Observed afresh after every step: a sentinel still in reach after the
    // step reports again at once.
    const observer = new IntersectionObserver(
      (records) => {
        if (records.some((record) => record.isIntersecting)) setRevealed((shown) => Math.max(shown, count) + moreRevealed);
      },
      { rootMargin: `0px 0px ${revealMargin} 0px` },
    );
    observer.observe(sentinel);
    return () => observer.disconnect();
  }, [observable, sentinel, count, total]);

  return { count, setSentinel };
}
