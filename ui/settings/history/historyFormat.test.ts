import { afterEach, describe, expect, it, vi } from "vitest";
import { dayHeading, formatBytes, formatTime, localDayKey } from "./historyFormat";

afterEach(() => {
  vi.useRealTimers();
});

function today(localTime: string): void {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(localTime));
}

describe("localDayKey", () => {
  it("gives the local calendar date, padded", () => {
    // Berlin is one hour ahead of UTC in winter, two in summer.
    expect(localDayKey("2026-01-04T22:59:00.000Z")).toBe("2026-01-04");
    expect(localDayKey("2026-01-04T23:01:00.000Z")).toBe("2026-01-05");
    expect(localDayKey("2026-07-31T22:30:00.000Z")).toBe("2026-08-01");
  });

  it("writes the year with four digits", () => {
    expect(localDayKey(new Date("0999-03-04T12:00:00").toISOString())).toBe("0999-03-04");
  });
});

describe("dayHeading", () => {
  it.each([
    ["today", "2026-12-14T00:00:30", "2026-12-14T09:05:00", "Heute — Montag, 14. Dezember 2026"],
    ["yesterday", "2026-12-14T00:00:30", "2026-12-13T23:59:00", "Gestern — Sonntag, 13. Dezember 2026"],
    ["two days ago", "2026-12-14T23:59:00", "2026-12-12T00:01:00", "Samstag, 12. Dezember 2026"],
    ["a future day", "2026-12-14T12:00:00", "2026-12-15T08:00:00", "Dienstag, 15. Dezember 2026"],
    // The 29th of March has 23 hours, the 25th of October 25.
    ["yesterday across the spring clock change", "2026-03-30T00:30:00", "2026-03-29T00:30:00", "Gestern — Sonntag, 29. März 2026"],
    ["yesterday across the autumn clock change", "2026-10-26T23:30:00", "2026-10-25T23:30:00", "Gestern — Sonntag, 25. Oktober 2026"],
  ])("%s", (_case, now, at, heading) => {
    today(now);
    expect(dayHeading(new Date(at).toISOString())).toBe(heading);
  });
});

describe("formatTime", () => {
  it("writes two-digit hours and minutes in local time", () => {
    expect(formatTime("2026-12-14T08:05:00.000Z")).toBe("09:05");
  });
});

describe("formatBytes", () => {
  it.each([
    [0, "0 Byte"],
    [1, "1 Byte"],
    [1023, "1023 Byte"],
    [1024, "1 KB"],
    [1535, "1 KB"],
    [1536, "2 KB"],
    [2560, "3 KB"],
    [1_048_575, "1024 KB"],
    [1_048_576, "1.0 MB"],
    [1_101_005, "1.1 MB"],
    [1_101_004, "1.0 MB"],
    [20_971_520, "20.0 MB"],
  ])("%i bytes give %s", (bytes, text) => {
    expect(formatBytes(bytes)).toBe(text);
  });
});
