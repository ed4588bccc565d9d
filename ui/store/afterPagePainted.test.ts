import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { afterPagePainted, longestWaitMs } from "./afterPagePainted";

/** Animation frames that come only when the test draws them. */
function framesByHand() {
  const waiting: FrameRequestCallback[] = [];
  vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => waiting.push(callback));
  return {
    draw(time: number): void {
      for (const callback of waiting.splice(0)) callback(time);
    },
  };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("afterPagePainted", () => {
  it("waits past the frames of a busy page and runs once after the first quiet frame", async () => {
    const frames = framesByHand();
    const work = vi.fn();
    afterPagePainted(work);
    frames.draw(1000);
    frames.draw(1450); // the page rendered for 450 ms in between
    await vi.advanceTimersByTimeAsync(0);
    expect(work).not.toHaveBeenCalled();
    frames.draw(1467);
    expect(work).not.toHaveBeenCalled(); // not inside the frame's own callbacks
    await vi.advanceTimersByTimeAsync(0);
    expect(work).toHaveBeenCalledTimes(1);
    frames.draw(1484);
    await vi.advanceTimersByTimeAsync(longestWaitMs);
    expect(work).toHaveBeenCalledTimes(1);
  });

  it("runs at the latest after the longest wait when no frame comes (a hidden window)", async () => {
    framesByHand();
    const work = vi.fn();
    afterPagePainted(work);
    await vi.advanceTimersByTimeAsync(longestWaitMs - 1);
    expect(work).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(work).toHaveBeenCalledTimes(1);
  });

  it("runs at the next turn where there are no animation frames", async () => {
    vi.stubGlobal("requestAnimationFrame", undefined);
    const work = vi.fn();
    afterPagePainted(work);
    expect(work).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(0);
    expect(work).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(longestWaitMs);
    expect(work).toHaveBeenCalledTimes(1);
  });
});
