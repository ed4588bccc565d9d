import { describe, expect, it } from "vitest";
import { CellRow, columnPlaces } from "./cellRow";

// Headers with a gap (an unnamed column) and more columns than some rows hold.
const headers = ["A", undefined, "B", "C", "D", "E", "F"];
const places = columnPlaces(headers);

describe("CellRow", () => {
  it.each([
    ["every cell filled", ["a", "x", "b", "c", "d", "e", "f"]],
    ["mostly empty, first and last filled", ["a", "", "", "", "", "", "f"]],
    ["mostly empty, one cell in the middle", ["", "x", "", "c", "", "", ""]],
    ["all empty", ["", "", "", "", "", "", ""]],
    ["shorter than the header", ["", "", "b"]],
    ["longer than the header", ["", "", "", "", "", "", "", "", "z"]],
  ])("reads a row %s as a map of its cells does", (_, cells) => {
    const row = new CellRow(places, cells);
    const expected = new Map<string, string>();
    for (const [header, place] of places) expected.set(header, cells[place] ?? "");
    expect([...row.entries()]).toEqual([...expected]);
    expect([...row.values()]).toEqual([...expected.values()]);
    for (const header of [...places.keys(), "nicht da"]) expect(row.get(header)).toBe(expected.get(header));
    expect(row.size).toBe(expected.size);
  });
});
