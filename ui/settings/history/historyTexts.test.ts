import { describe, expect, it } from "vitest";
import { historySizeLine, moreChangesText, skippedLinesNote, supersededText } from "./historyTexts";

describe("history page texts", () => {
  it.each([
    [1, 812, "1 Änderung, 812 Byte von 20.0 MB."],
    [12, 3 * 1024, "12 Änderungen, 3 KB von 20.0 MB."],
  ])("size line for %i entries", (count, bytes, text) => {
    expect(historySizeLine(count, bytes)).toBe(text);
  });

  it.each([
    [1, "1 Zeile im Verlauf war nicht lesbar. Deine Kontakte sind davon nicht betroffen."],
    [3, "3 Zeilen im Verlauf waren nicht lesbar. Deine Kontakte sind davon nicht betroffen."],
  ])("note on %i unreadable lines", (count, text) => {
    expect(skippedLinesNote(count)).toBe(text);
  });

  it.each([
    [1, "… und 1 weiterer Datensatz"],
    [5, "… und 5 weitere Datensätze"],
  ])("%i changes not shown", (hidden, text) => {
    expect(moreChangesText(hidden)).toBe(text);
  });

  it.each([
    [["Anna"], "Hier geht auch eine neuere Bearbeitung verloren: Anna."],
    [["A", "B", "C", "D", "E"], "Hier geht auch eine neuere Bearbeitung verloren: A, B, C, D, E."],
    [["A", "B", "C", "D", "E", "F", "G"], "Hier geht auch eine neuere Bearbeitung verloren: A, B, C, D, E und 2 weitere."],
  ])("superseded names %j", (names, text) => {
    expect(supersededText(names)).toBe(text);
  });
});
