import { describe, expect, it } from "vitest";
import { findHeaderRow, sheetRowsToObjects } from "./sheetRows";

describe("findHeaderRow", () => {
  it("passes over a title line and a blank line", () => {
    expect(findHeaderRow([["Mitgliederliste 2024", ""], ["", ""], ["Vorname", "Nachname"], ["Anna", "Meier"]])).toBe(2);
  });

  it("needs two filled cells that map to two fields", () => {
    expect(findHeaderRow([["Vorname", "", ""], ["Vorname", "Foo", "Bar"], ["Vorname", "", "E-Mail"]])).toBe(2);
  });

  it("takes row 0 when none of the first 10 rows qualifies", () => {
    const rows = Array.from({ length: 10 }, () => ["x", "y"]);
    expect(findHeaderRow([...rows, ["Vorname", "Nachname"]])).toBe(0);
    expect(findHeaderRow([])).toBe(0);
  });
});

describe("sheetRowsToObjects", () => {
  it("numbers repeated headers, skips unheaded columns and empty rows, fills short rows", () => {
    const records = sheetRowsToObjects(
      [
        ["Titel"],
        ["Name", "", "Name", "Name (2)", "Name"],
        ["a", "hidden", "b", "c", "d"],
        ["", "", "", "", ""],
        ["e"],
      ],
      1,
    );
    expect(records.map((record) => [...record])).toEqual([
      [
        ["Name", "a"],
        ["Name (3)", "b"],
        ["Name (2)", "c"],
        ["Name (4)", "d"],
      ],
      [
        ["Name", "e"],
        ["Name (3)", ""],
        ["Name (2)", ""],
        ["Name (4)", ""],
      ],
    ]);
  });

  it("numbers a plain repeat by its occurrence", () => {
    const [record] = sheetRowsToObjects([["Name", "Name", "Name"], ["a", "b", "c"]], 0);
    expect([...record.keys()]).toEqual(["Name", "Name (2)", "Name (3)"]);
  });
});
