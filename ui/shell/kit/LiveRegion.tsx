import { useEffect, useState, type ReactNode } from "react";

export type LiveRegionKind = "alert" | "status";

export interface LiveRegionProps {
  /** "alert" for errors, read out at once; "status" for notices, read out
   * once the screen reader has finished what it was saying. */
  kind: LiveRegionKind;
  className?: string;
  children?: ReactNode;
}

/** A region whose content screen readers announce as it changes. It is
 * rendered before its content: a region that comes into the page together
 * with its text is often not announced, so whatever it holds is shown from
 * the frame after its own. */
export function LiveRegion({ kind, className, children }: LiveRegionProps) {
  const [ready, setReady] = useState(false);
  useEffect(() => {
    const frame = requestAnimationFrame(() => setReady(true));
    return () => cancelAnimationFrame(frame);
  }, []);
  return (
    <div role={kind} aria-live={kind === "alert" ? "assertive" : "polite"} className={className}>
      {ready ? children : null}
    </div>
  );
}
