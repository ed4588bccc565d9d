// Long work of the data files layer on a large database (making its JSON,
// comparing what was read back) runs in slices with a pause between them,
// so that the page keeps drawing and taking input meanwhile.

/** Gives the page its turn (input, rendering) before the next slice. */
export type Pause = () => Promise<void>;

/** A hidden page draws nothing and may hold its timers back for a second
 * each, which would stretch a save over minutes: it goes on at once. */
export const pauseForPage: Pause = () =>
  typeof document !== "undefined" && document.visibilityState === "hidden"
    ? Promise.resolve()
    : new Promise((resolve) => setTimeout(resolve, 0));

/** How long one slice may run, in milliseconds. */
export const sliceMs = 8;
