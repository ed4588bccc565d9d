// The window's own frames, which the test build records with
// PELLAVO_TEST_FRAMES set: the GTK frame clock's, one only when the host's
// main loop is free.

import { readFileSync } from "node:fs";
import path from "node:path";

// The program's frame times are CLOCK_MONOTONIC, the page's spans wall-clock
// milliseconds: node's own clocks relate the two.
const monotonicMinusEpochUs = Number(process.hrtime.bigint() / 1000n) - Date.now() * 1000;

/** The window's frame times so far, CLOCK_MONOTONIC in µs.
 * @param {import("../../e2e/harness.mjs").App} app */
export function windowFrames(app) {
  return readFileSync(path.join(app.hooksDir, "frames.txt"), "utf8").split("\n").filter(Boolean).map(Number);
}

/** The longest time without a window frame within the span of wall-clock
 * milliseconds, in ms.
 * @param {number[]} frames @param {{ start: number, end: number }} span */
export function longestGap(frames, span) {
  const start = span.start * 1000 + monotonicMinusEpochUs;
  const end = span.end * 1000 + monotonicMinusEpochUs;
  let previous = start;
  let longest = 0;
  for (const frame of frames) {
    if (frame < start || frame > end) continue;
    longest = Math.max(longest, frame - previous);
    previous = frame;
  }
  return Math.max(longest, end - previous) / 1000;
}
