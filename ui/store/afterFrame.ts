// Work that waits for the page to be drawn: what the start does besides
// showing the database, and the list's preparations for the first keystroke
// and the first click on a column, come after the first frame of the list.

/** How long the start waits for a frame at most. */
export const frameWaitMs = 100;

/** Resolves once the page has drawn the frame after the current render, or
 * after `fallbackMs` when no frame comes (a hidden window draws none). */
export function afterNextFrame(fallbackMs = frameWaitMs): Promise<void> {
  return new Promise((resolve) => {
    let done = false;
    const finish = () => {
      if (done) return;
      done = true;
      clearTimeout(fallback);
      resolve();
    };
    const fallback = setTimeout(finish, fallbackMs);
    // The callback runs before the frame is drawn; the task after it, once
    // it has been.
    if (typeof requestAnimationFrame === "function") requestAnimationFrame(() => setTimeout(finish, 0));
  });
}

/** Starts the work once the next frame has been drawn. The returned function
 * stops it, before it started or after (through the stop function that
 * `start` returns). */
export function startAfterNextFrame(start: () => () => void): () => void {
  let stopped = false;
  let stop = () => {};
  void afterNextFrame().then(() => {
    if (!stopped) stop = start();
  });
  return () => {
    stopped = true;
    stop();
  };
}
