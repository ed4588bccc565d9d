import { describe, expect, it } from "vitest";
import { mergeCellText } from "./cellText";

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
