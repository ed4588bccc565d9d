import { describe, expect, it } from "vitest";
import { isCsvFile, isSpreadsheetFile } from "./fileKinds";

describe("file kinds", () => {
  it.each([
    ["liste.csv", "", true, false],
    ["LISTE.CSV", "", true, false],
    ["liste.txt", "text/csv", true, false],
    ["mitglieder.xlsx", "", false, true],
    ["Mitglieder.XLS", "", false, true],
    ["export", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", false, true],
    ["export", "application/vnd.ms-excel", false, true],
    ["liste.csv.txt", "text/plain", false, false],
    ["bild.xlsx.png", "image/png", false, false],
  ])("%s (%s): CSV %s, workbook %s", (name, type, csv, sheet) => {
    expect(isCsvFile({ name, type })).toBe(csv);
    expect(isSpreadsheetFile({ name, type })).toBe(sheet);
  });
});
