import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";
import { useLocation } from "react-router-dom";
import { useShouldRestoreView } from "./navigation";

/** The main area's scroll offset per route path, for this run only. */
export const scrollPositions = new Map<string, number>();

/** Remembers the main area's offset per path and, before the new page is
 * painted, restores it on back/forward steps or starts the page at the top. */
export function useScrollMemory(main: RefObject<HTMLElement | null>): void {
  const location = useLocation();
  const restore = useShouldRestoreView();
  // The location whose page the main area shows.
  const shown = useRef({ path: location.pathname, key: location.key });

  // A new location renders while the page being left is still in the main
  // area, so its offset is taken here, as the user last saw it: once the new
  // page is in, a shorter page would have cut the offset down, and WebKitGTK
  // may deliver the last scroll events only seconds later.
  if (location.key !== shown.current.key) {
    const element = main.current;
    if (element) scrollPositions.set(shown.current.path, element.scrollTop);
  }

  useEffect(() => {
    const element = main.current;
    if (!element) return;
    const remember = () => {
      scrollPositions.set(shown.current.path, element.scrollTop);
    };
    element.addEventListener("scroll", remember, { passive: true });
    return () => element.removeEventListener("scroll", remember);
  }, [main]);

  useLayoutEffect(() => {
    const path = location.pathname;
    shown.current = { path, key: location.key };
    const element = main.current;
    if (!element) return;
    if (restore) {
      element.scrollTop = scrollPositions.get(path) ?? 0;
    } else {
      scrollPositions.delete(path);
      element.scrollTop = 0;
    }
  }, [main, location.pathname, location.key, restore]);
}
