import { describe, expect, it } from "vitest";
import { overscanRows, rowWindow, windowStep } from "./rowWindow";

describe("rowWindow", () => {
  // Rows of 50 px in a view of 800 px: 16 rows fit.
  it.each([
    { name: "rows starting below the view's top", rowsTop: 200, count: 1000, start: 0, end: 24 },
    { name: "scrolled to row 100", rowsTop: -5000, count: 1000, start: 88, end: 128 },
    { name: "a few pixels further", rowsTop: -5030, count: 1000, start: 88, end: 136 },
    { name: "near the end", rowsTop: -49_500, count: 1000, start: 976, end: 1000 },
    { name: "fewer rows than fit", rowsTop: 0, count: 5, start: 0, end: 5 },
    { name: "no rows", rowsTop: 0, count: 0, start: 0, end: 0 },
    { name: "rows scrolled far out of view", rowsTop: -100_000, count: 1000, start: 1000, end: 1000 },
  ])("covers the view and its margins: $name", ({ rowsTop, count, start, end }) => {
    expect(rowWindow(count, 50, rowsTop, 800)).toEqual({ start, end });
  });

  it("always holds every row in view with the margins on both sides", () => {
    for (let rowsTop = -20_000; rowsTop <= 0; rowsTop += 37) {
      const { start, end } = rowWindow(1000, 53, rowsTop, 700);
      const firstSeen = Math.floor(-rowsTop / 53);
      const lastSeen = Math.ceil((700 - rowsTop) / 53);
      expect(start).toBeLessThanOrEqual(Math.max(0, firstSeen - overscanRows));
      expect(end).toBeGreaterThanOrEqual(Math.min(1000, lastSeen + overscanRows));
      expect(start % windowStep).toBe(0);
    }
  });
});
