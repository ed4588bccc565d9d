import { afterEach, describe, expect, it, vi } from "vitest";
import { birthdayInDays, daysFromTodayNoon, ymd } from "./sampleDataDates";

// Local times below are Berlin times (TZ=Europe/Berlin, as ctest runs it).
function today(localTime: string): void {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(localTime));
}

afterEach(() => {
  vi.useRealTimers();
});

describe("ymd", () => {
  it.each([
    [1986, 3, 4, "1986-03-04"],
    [1995, 12, 31, "1995-12-31"],
    [986, 1, 1, "986-01-01"], // the year as a plain number
  ])("writes %i, %i, %i as %s", (year, month, day, text) => {
    expect(ymd(year, month, day)).toBe(text);
  });
});

describe("daysFromTodayNoon", () => {
  it("runs with TZ=Europe/Berlin", () => {
    expect(new Date(2024, 0, 1).getTimezoneOffset()).toBe(-60);
  });

  it.each([
    ["2024-03-28T10:00:00", 0, "2024-03-28T11:00:00.000Z"],
    ["2024-03-28T10:00:00", 5, "2024-04-02T10:00:00.000Z"], // across the change to summer time
    ["2024-01-31T08:00:00", 1, "2024-02-01T11:00:00.000Z"],
    ["2025-01-03T08:00:00", -9, "2024-12-25T11:00:00.000Z"],
    ["2024-12-20T08:00:00", 12, "2025-01-01T11:00:00.000Z"],
    ["2024-06-30T23:30:00", 0, "2024-06-30T10:00:00.000Z"],
    ["2024-07-01T00:30:00", 0, "2024-07-01T10:00:00.000Z"], // the local date, while UTC is still on the 30th
  ])("from %s moves %i days to %s", (now, n, expected) => {
    today(now);
    expect(daysFromTodayNoon(n)).toBe(expected);
  });
});

describe("birthdayInDays", () => {
  it.each([
    ["2024-05-10T09:00:00", 6, 1986, "1986-05-16"],
    ["2024-12-20T09:00:00", 19, 1989, "1989-01-08"],
    ["2024-07-01T00:30:00", 0, 1986, "1986-07-01"], // local date, not the UTC one
    ["2024-02-23T09:00:00", 6, 1988, "1988-02-29"],
    ["2024-02-23T09:00:00", 6, 1986, "1986-02-28"], // 1986 has no 29 February
  ])("from %s, %i days ahead in %i, is %s", (now, n, year, expected) => {
    today(now);
    expect(birthdayInDays(n, year)).toBe(expected);
  });
});
