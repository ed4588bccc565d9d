// Work over a whole book written once as steps: a generator that yields now
// and then (every few hundred records). Run in one go it is the plain
// function; run in slices it gives the page its turn between them, so that
// tens of thousands of records never hold the page for long.

/** Yields between bounded pieces of work and returns the result. */
export type Steps<T> = Generator<void, T, void>;

/** Gives the page its turn (input, frames) before the next slice. */
export type Pause = () => Promise<void>;

/** A hidden page draws nothing and may hold its timers back for a second
 * each: the work then goes on at once. */
export const pauseForPage: Pause = () =>
  typeof document !== "undefined" && document.visibilityState === "hidden"
    ? Promise.resolve()
    : new Promise((resolve) => setTimeout(resolve, 0));

/** How long one slice may run, in milliseconds. */
export const stepSliceMs = 8;

export function runNow<T>(steps: Steps<T>): T {
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
  }
}

/** Runs the steps, pausing once a slice has taken `sliceMs`. */
export async function runInSlices<T>(steps: Steps<T>, pause: Pause = pauseForPage, sliceMs = stepSliceMs): Promise<T> {
  let sliceStart = performance.now();
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
    if (performance.now() - sliceStart >= sliceMs) {
      await pause();
      sliceStart = performance.now();
    }
  }
}

/** Records handled between two yields. */
export const recordsPerStep = 500;
