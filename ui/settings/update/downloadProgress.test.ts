import { describe, expect, it } from "vitest";
import type { DownloadEvent } from "../../bridge/updater";
import { progressPercent, trackDownloadProgress } from "./downloadProgress";

function reported(events: DownloadEvent[]): number[] {
  const seen: number[] = [];
  const onEvent = trackDownloadProgress((percent) => seen.push(percent));
  for (const event of events) onEvent(event);
  return seen;
}

const started = (contentLength?: number): DownloadEvent => ({ event: "Started", data: { contentLength } });
const chunk = (chunkLength: number): DownloadEvent => ({ event: "Progress", data: { chunkLength } });

describe("download progress", () => {
  it.each([
    ["thirds of 1,000 bytes", [started(1000), chunk(333), chunk(333), chunk(334)], [33, 67, 100]],
    ["a half rounds up", [started(8), chunk(1), chunk(3)], [13, 50]],
    ["no content length reports nothing", [started(), chunk(500), chunk(500)], []],
    ["a content length of 0 reports nothing", [started(0), chunk(10)], []],
    ["the end event changes nothing", [started(100), chunk(40), { event: "Finished" } as DownloadEvent], [40]],
    ["more bytes than announced stay at 100", [started(100), chunk(80), chunk(80)], [80, 100]],
  ])("%s", (_name, events, expected) => {
    expect(reported(events)).toEqual(expected);
  });

  it("has no percentage without a total", () => {
    expect(progressPercent(10, 0)).toBeNull();
    expect(progressPercent(0, 10)).toBe(0);
  });
});
