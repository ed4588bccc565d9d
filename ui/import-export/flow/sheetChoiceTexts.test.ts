import { describe, expect, it } from "vitest";
import type { SheetOption } from "../background";
import { isFirstOfFile, sheetCountLine } from "./sheetChoiceTexts";

function choice(fileName: string, rowCount: number, contactCount: number): SheetOption {
  return { key: `${fileName}:${rowCount}`, fileName, sheetName: "S", rowCount, contactCount, examples: [] };
}

describe("sheetCountLine", () => {
  it.each([
    [12, 14, "12 Namen in 14 Zeilen"],
    [1, 1, "1 Name in 1 Zeile"],
    [1, 3, "1 Name in 3 Zeilen"],
    [0, 1, "1 Zeile, aber kein Name gefunden — daraus wird kein Kontakt."],
    [0, 5, "5 Zeilen, aber kein Name gefunden — daraus wird kein Kontakt."],
  ])("%i names in %i rows: %s", (names, rows, line) => {
    expect(sheetCountLine(choice("a.xlsx", rows, names))).toBe(line);
  });
});

describe("isFirstOfFile", () => {
  it("marks the first choice and every change of file name", () => {
    const choices = [choice("a.xlsx", 1, 1), choice("a.xlsx", 2, 1), choice("b.xlsx", 1, 1), choice("a.xlsx", 3, 1)];
    expect(choices.map((_, index) => isFirstOfFile(choices, index))).toEqual([true, false, true, true]);
  });
});
