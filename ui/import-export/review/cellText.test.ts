import { describe, expect, it } from "vitest";
import { formatCreatedDate, mergeCellText } from "./cellText";

describe("mergeCellText", () => {
  it.each([
    ["birthday", "1990-03-15", "15. März 1990"],
    ["birthday", "2024-01-01", "1. Januar 2024"],
    ["birthday", "2023-02-30", "2023-02-30"],
    ["birthday", "15.03.1990", "15.03.1990"],
    ["birthday", "", ""],
    ["phone", "030 1234", "030 1234"],
    ["email", "", ""],
  ] as const)("%s %j gives %j", (field, value, text) => {
    expect(mergeCellText(field, value)).toBe(text);
  });
});

describe("formatCreatedDate", () => {
  it.each([
    ["2024-03-05T10:00:00.000Z", "5.3.2024"],
    // Berlin is an hour ahead: late evening UTC is already the next day.
    ["2024-03-05T23:30:00.000Z", "6.3.2024"],
    ["kein Datum", ""],
    ["", ""],
    [undefined, ""],
  ])("%j gives %j", (iso, text) => {
    expect(formatCreatedDate(iso)).toBe(text);
  });
});
