import { describe, expect, it } from "vitest";
import { daysAgo, parseLocalDate, relativeDayLabel, shownBackups } from "./backupDays";

const now = new Date(2026, 11, 15, 10, 0); // Tuesday 2026-12-15, local time

const item = (date: string) => ({ file: `auto-${date}.json`, date });

describe("parseLocalDate", () => {
  it("gives local midnight, also for years below 100", () => {
    expect(parseLocalDate("2026-03-29")).toEqual(new Date(2026, 2, 29));
    const early = parseLocalDate("0042-07-01");
    expect([early.getFullYear(), early.getMonth(), early.getDate(), early.getHours()]).toEqual([42, 6, 1, 0]);
  });
});

describe("daysAgo and relativeDayLabel", () => {
  it.each([
    ["2026-12-15", 0, "heute"],
    ["2026-12-14", 1, "gestern"],
    ["2026-12-13", 2, null],
    ["2026-12-16", -1, null],
    // Across the clock change of 2026-10-25 the days still count whole.
    ["2026-10-24", 52, null],
    ["2025-12-15", 365, null],
  ])("%s is %i days ago", (date, days, label) => {
    expect(daysAgo(date, now)).toBe(days);
    expect(relativeDayLabel(date, now)).toBe(label);
  });

  it("counts from local midnight, not from the time of day", () => {
    expect(daysAgo("2026-12-14", new Date(2026, 11, 15, 0, 0, 1))).toBe(1);
    expect(daysAgo("2026-12-14", new Date(2026, 11, 15, 23, 59))).toBe(1);
  });
});

describe("shownBackups", () => {
  it.each([
    {
      name: "folds backups above 14 days behind the button; 14 days still counts as recent",
      dates: ["2026-12-15", "2026-12-01", "2026-11-30", "2026-11-25"],
      unfolded: false,
      rows: ["2026-12-15", "2026-12-01"],
      hidden: 2,
    },
    {
      name: "shows everything once unfolded",
      dates: ["2026-12-15", "2026-11-25"],
      unfolded: true,
      rows: ["2026-12-15", "2026-11-25"],
      hidden: 0,
    },
    {
      name: "shows every backup when none is recent",
      dates: ["2026-11-30", "2026-10-01"],
      unfolded: false,
      rows: ["2026-11-30", "2026-10-01"],
      hidden: 0,
    },
    {
      name: "counts a date after today as recent",
      dates: ["2026-12-20", "2026-11-01"],
      unfolded: false,
      rows: ["2026-12-20"],
      hidden: 1,
    },
    { name: "gives nothing for no backups", dates: [], unfolded: false, rows: [], hidden: 0 },
  ])("$name", ({ dates, unfolded, rows, hidden }) => {
    const result = shownBackups(dates.map(item), unfolded, 14, now);
    expect(result.rows.map((row) => row.date)).toEqual(rows);
    expect(result.hidden).toBe(hidden);
  });
});
