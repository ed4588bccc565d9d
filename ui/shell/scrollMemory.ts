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
  const currentPath = useRef(location.pathname);

  useEffect(() => {
    const element = main.current;
    if (!element) return;
    const remember = () => {
      scrollPositions.set(currentPath.current, element.scrollTop);
    };
    element.addEventListener("scroll", remember, { passive: true });
    return () => element.removeEventListener("scroll", remember);
  }, [main]);

  useLayoutEffect(() => {
    const path = location.pathname;
    currentPath.current = path;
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
