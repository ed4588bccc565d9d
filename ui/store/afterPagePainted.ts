// Start-up work that reads or writes whole files (the day's backup, the
// history's log) waits until the page shows the loaded database: started
// with it, its serialising and parsing held the first rows of a large
// address book back by more than a second.

/** Two frames this close follow each other with the page idle in between. */
export const quietFrameMs = 50;
/** A hidden window draws no frames: the work starts after this at the latest. */
export const longestWaitMs = 3000;

/** Runs `work` once the page has painted what it had to render: after the
 * first animation frame that follows the one before it closely, since a
 * page busy rendering draws no frames. Without animation frames it runs at
 * the next turn of the event loop. */
export function afterPagePainted(work: () => void): void {
  let done = false;
  const run = (): void => {
    if (done) return;
    done = true;
    clearTimeout(latest);
    work();
  };
  const latest = setTimeout(run, longestWaitMs);
  if (typeof requestAnimationFrame !== "function") {
    setTimeout(run, 0);
    return;
  }
  let previous: number | undefined;
  const onFrame = (time: number): void => {
    if (done) return;
    // Out of this frame's callbacks, so that its paint comes first.
    if (previous !== undefined && time - previous <= quietFrameMs) setTimeout(run, 0);
    else requestAnimationFrame(onFrame);
    previous = time;
  };
  requestAnimationFrame(onFrame);
}
