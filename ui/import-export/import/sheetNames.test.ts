import { describe, expect, it } from "vitest";
import { sheetGroupName, yearFromName } from "./sheetNames";

describe("sheetGroupName", () => {
  it.each([
    ["Tabelle1", undefined],
    ["Sheet 2", undefined],
    ["Blatt", undefined],
    ["ARBEITSBLATT3", undefined],
    ["  ", undefined],
    ["", undefined],
    ["Tabelle 1a", "Tabelle 1a"],
    ["Sheets", "Sheets"],
    [" Vorstand 2024 ", "Vorstand 2024"],
  ])("%j → %j", (name, group) => expect(sheetGroupName(name)).toBe(group));
});

describe("yearFromName", () => {
  it.each([
    ["Mitglieder 2019-2023", 2023],
    ["Liste_201905", 2019],
    ["adressen-2019.xlsx", 2019],
    ["Kunden 1899 2101", undefined],
    ["Liste 1990 und 2005 und 1999", 2005],
    ["mitglieder.csv", undefined],
  ])("%j → %j", (name, year) => expect(yearFromName(name)).toBe(year));
});
