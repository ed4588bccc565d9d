import { useEffect, useState } from "react";
import type { Size } from "./cardPlacement";

function windowSize(): Size {
  return { width: window.innerWidth, height: window.innerHeight };
}

/** The window's inner size, following every resize. */
export function useViewportSize(): Size {
  const [size, setSize] = useState(windowSize);
  useEffect(() => {
    const onResize = () => {
      const next = windowSize();
      setSize((previous) => (previous.width === next.width && previous.height === next.height ? previous : next));
    };
    onResize();
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);
  return size;
}
