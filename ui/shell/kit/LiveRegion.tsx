import { useEffect, useState, type ReactNode } from "react";

/** "alert" for errors, read out at once; "status" for notices, read out once
 * the screen reader has finished what it was saying; "polite" like "status"
 * for content that carries its own role. */
export type LiveRegionKind = "alert" | "status" | "polite";

export interface LiveRegionProps {
  kind: LiveRegionKind;
  className?: string;
  /** Shows content it is mounted with at once, unheard: for a message that
   * a field's description points at. */
  immediate?: boolean;
  children?: ReactNode;
}

function isEmpty(children: ReactNode): boolean {
  return children === null || children === undefined || children === false || children === "";
}

/** A region whose content screen readers announce as it changes. It is
 * rendered before its content: a region that comes into the page together
 * with its text is often not announced, so content it is mounted with is
 * shown from the frame after its own. */
export function LiveRegion({ kind, className, immediate = false, children }: LiveRegionProps) {
  const [ready, setReady] = useState(() => immediate || isEmpty(children));
  useEffect(() => {
    if (ready) return;
    const frame = requestAnimationFrame(() => setReady(true));
    return () => cancelAnimationFrame(frame);
  }, [ready]);
  return (
    <div role={kind === "polite" ? undefined : kind} aria-live={kind === "alert" ? "assertive" : "polite"} className={className}>
      {ready ? children : null}
    </div>
  );
}
