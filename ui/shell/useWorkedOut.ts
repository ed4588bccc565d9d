import { useEffect, useMemo, useRef, useState } from "react";
import { runInSlices, runNow, type Steps } from "../model";

/** From this many records on, a page's derived list is worked out in slices
 * after the render; shorter ones at once during it. */
export const workedOutInSlicesFrom = 5000;

function sameArgs(a: readonly unknown[] | null, b: readonly unknown[] | null): boolean {
  if (a === null || b === null) return a === b;
  return a.length === b.length && a.every((arg, i) => arg === b[i]);
}

export interface WorkedOut<T> {
  value: T;
  /** False while the result of changed arguments is being worked out: the
   * value is then the last one made. */
  current: boolean;
}

/** The result of `make(...args)`, `make` being a function of module scope:
 * at once when `size` is below `workedOutInSlicesFrom`, else worked out in
 * slices. Until it is there the last result stands in, or null before the
 * first. Null for no arguments. */
export function useWorkedOut<A extends readonly unknown[], T>(
  make: (...args: A) => Steps<T>,
  args: A | null,
  size: number,
): WorkedOut<T> | null {
  const atOnce = size < workedOutInSlicesFrom;
  // The arguments' values, not the list that holds them, say when to work
  // the result out again.
  const keyRef = useRef<A | null>(args);
  if (!sameArgs(keyRef.current, args)) keyRef.current = args;
  const key = keyRef.current;
  const now = useMemo(() => (key !== null && atOnce ? runNow(make(...key)) : null), [key, atOnce, make]);
  const [made, setMade] = useState<{ key: A; value: T } | null>(null);
  useEffect(() => {
    if (key === null || atOnce) return;
    let stopped = false;
    runInSlices(make(...key))
      .catch((error: unknown) => {
        console.error("Liste ließ sich nicht in Schritten ausarbeiten:", error);
        return runNow(make(...key));
      })
      .then(
        (value) => {
          if (!stopped) setMade({ key, value });
        },
        (error: unknown) => console.error("Liste ließ sich nicht ausarbeiten:", error),
      );
    return () => {
      stopped = true;
    };
  }, [key, atOnce, make]);
  if (key === null) return null;
  if (now !== null) return { value: now, current: true };
  return made === null ? null : { value: made.value, current: made.key === key };
}
