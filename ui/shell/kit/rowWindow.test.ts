import { describe, expect, it } from "vitest";
import { overscanRows, rowPieces, rowWindow, windowStep, type RowPiece } from "./rowWindow";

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

/** The pieces written short: "3-5" for rows 3 to 5, "gap:7 ×2" for a gap. */
function short(pieces: RowPiece[]): string[] {
  const out: string[] = [];
  let run: [number, number] | null = null;
  const flush = () => {
    if (run) out.push(`${run[0]}-${run[1]}`);
    run = null;
  };
  for (const piece of pieces) {
    if (piece.kind === "row") {
      if (run && run[1] === piece.index - 1) run[1] = piece.index;
      else {
        flush();
        run = [piece.index, piece.index];
      }
    } else {
      flush();
      out.push(`${piece.key} ×${piece.rows}`);
    }
  }
  flush();
  return out;
}

describe("rowPieces", () => {
  it.each([
    { name: "the window alone", window: [40, 80], focused: null, pieces: ["gap:0 ×40", "40-79", "gap:end ×920"] },
    { name: "a focused row inside it", window: [40, 80], focused: 50, pieces: ["gap:0 ×40", "40-79", "gap:end ×920"] },
    { name: "a focused row far above", window: [800, 840], focused: 10, pieces: ["gap:0 ×9", "9-11", "gap:12 ×788", "800-839", "gap:end ×160"] },
    { name: "a focused row far below", window: [0, 40], focused: 900, pieces: ["0-39", "gap:40 ×859", "899-901", "gap:end ×98"] },
    { name: "a focused row just past the window's end", window: [0, 40], focused: 40, pieces: ["0-41", "gap:end ×958"] },
    { name: "a focused row just before the window", window: [40, 80], focused: 38, pieces: ["gap:0 ×37", "37-79", "gap:end ×920"] },
    { name: "the first row focused", window: [800, 840], focused: 0, pieces: ["0-1", "gap:2 ×798", "800-839", "gap:end ×160"] },
    { name: "the last row focused", window: [0, 40], focused: 999, pieces: ["0-39", "gap:40 ×958", "998-999"] },
    { name: "a focused row past a shrunk list", window: [0, 40], focused: 1200, pieces: ["0-39", "gap:end ×960"] },
    { name: "an empty window, scrolled past the rows", window: [1000, 1000], focused: 5, pieces: ["gap:0 ×4", "4-6", "gap:end ×993"] },
  ])("$name", ({ window: [start, end], focused, pieces }) => {
    expect(short(rowPieces(1000, { start, end }, focused))).toEqual(pieces);
  });

  it("keys the pieces in the rows' order, so a row that stays is never moved", () => {
    // React moves a kept element only when an element before it in the new
    // order came after it in the old one.
    const keyOf = (piece: RowPiece) => (piece.kind === "row" ? `row:${piece.index}` : piece.key);
    const layouts = [
      rowPieces(5000, { start: 0, end: 40 }, 20),
      rowPieces(5000, { start: 4000, end: 4040 }, 20),
      rowPieces(5000, { start: 0, end: 40 }, 4020),
      rowPieces(5000, { start: 2000, end: 2040 }, 4020),
      rowPieces(5000, { start: 4960, end: 5000 }, 4020),
      rowPieces(5000, { start: 0, end: 40 }, 20),
    ];
    for (let i = 1; i < layouts.length; i++) {
      const before = new Map(layouts[i - 1].map((piece, place) => [keyOf(piece), place]));
      const kept = layouts[i].map(keyOf).filter((key) => before.has(key));
      const places = kept.map((key) => before.get(key)!);
      expect(places).toEqual([...places].sort((a, b) => a - b));
    }
  });
});
