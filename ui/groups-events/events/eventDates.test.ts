import { describe, expect, it } from "vitest";
import { formatStoredTime, germanShortDate } from "../../model";
import { cardDateFormat, isoToLocalDate, localDateToEventDate, longDateFormat } from "./eventDates";

// These tests run with TZ=Europe/Berlin: UTC+1 in winter, UTC+2 in summer,
// changing on 2025-03-30 and 2025-10-26.
describe("event dates", () => {
  it.each([
    ["2025-07-05", "2025-07-05T10:00:00.000Z"],
    ["2025-01-15", "2025-01-15T11:00:00.000Z"],
    // The days of the clock changes themselves: noon is past the change.
    ["2025-03-30", "2025-03-30T10:00:00.000Z"],
    ["2025-10-26", "2025-10-26T11:00:00.000Z"],
    ["2024-02-29", "2024-02-29T11:00:00.000Z"],
    ["0050-06-01", "0050-06-01T11:06:32.000Z"],
  ])("stores %s as its local noon %s and reads the same day back", (day, iso) => {
    expect(localDateToEventDate(day)).toBe(iso);
    expect(isoToLocalDate(iso)).toBe(day);
  });

  it.each(["", "morgen", "2024-02-30", "2023-02-29", "2024-13-01", "275760-09-13", "2024-7-5", "2024-07-05T12:00"])(
    "names no day for %j",
    (text) => {
      expect(localDateToEventDate(text)).toBeNull();
    },
  );

  it("reads any time as its local day, late evening UTC already the next day", () => {
    expect(isoToLocalDate("2025-07-04T22:30:00.000Z")).toBe("2025-07-05");
    expect(isoToLocalDate("2025-12-31T23:00:00.000Z")).toBe("2026-01-01");
    expect(isoToLocalDate("")).toBe("");
    expect(isoToLocalDate("kein Datum")).toBe("");
  });

  it("formats the three ways the pages show a date, and nothing for an unreadable one", () => {
    const iso = "2025-07-05T10:00:00.000Z";
    expect(formatStoredTime(cardDateFormat, iso)).toBe("05. Juli 2025");
    expect(formatStoredTime(longDateFormat, iso)).toBe("Samstag, 05. Juli 2025");
    expect(formatStoredTime(germanShortDate, iso)).toBe("5.7.2025");
    expect(formatStoredTime(cardDateFormat, "kaputt")).toBe("");
  });
});
