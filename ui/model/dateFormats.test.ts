import { describe, expect, it } from "vitest";
import { formatStoredTime, germanShortDate } from "./dateFormats";

describe("formatStoredTime", () => {
  it.each([
    ["2024-03-05T10:00:00.000Z", "5.3.2024"],
    // Berlin is an hour ahead: late evening UTC is already the next day.
    ["2024-03-05T23:30:00.000Z", "6.3.2024"],
    ["kein Datum", ""],
    ["", ""],
    [undefined, ""],
  ])("%j gives %j", (iso, text) => {
    expect(formatStoredTime(germanShortDate, iso)).toBe(text);
  });
});
