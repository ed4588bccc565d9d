import { afterEach, describe, expect, it, vi } from "vitest";
import { backupBucket, backupDateOf, dayIndex, todayLocalDate } from "./backupDates";

describe("dayIndex", () => {
  it.each([
    ["1970-01-01", 0],
    ["1969-12-31", -1],
    ["2024-02-29", 19782],
    ["2025-03-31", 20178],
    ["0025-01-01", -710396], // two-digit years are not taken as 19xx
    ["2025-02-29", undefined],
    ["2025-02-30", undefined],
    ["2025-13-01", undefined],
    ["2025-00-10", undefined],
    ["2025-01-00", undefined],
    ["2025-1-01", undefined],
    [" 2025-01-01", undefined],
    ["2025-01-01T00:00", undefined],
  ])("%s gives %s", (text, index) => {
    expect(dayIndex(text)).toBe(index);
  });
});

describe("backupBucket", () => {
  const today = 20178; // 2025-03-31, a Monday
  it.each([
    ["2025-04-02", 20180, "tag:20180"], // after today: its own day
    ["2025-03-31", 20178, "tag:20178"],
    ["2025-03-17", 20164, "tag:20164"], // 14 days old
    ["2025-03-16", 20163, "woche:2880"], // Sunday, 15 days old
    ["2025-03-10", 20157, "woche:2880"], // the Monday of that week
    ["2025-03-03", 20150, "woche:2879"], // 28 days old
    ["2025-03-02", 20149, "doppelwoche:1439"], // 29 days old
    ["2024-09-29", 19995, "doppelwoche:1428"], // 183 days old
    ["2024-09-28", 19994, "monat:2024-09"], // 184 days old
  ])("%s", (date, index, bucket) => {
    expect(backupBucket(date, index, today)).toBe(bucket);
  });

  it("starts two-week periods on Monday 1970-01-12 and rounds down below zero", () => {
    expect(backupBucket("1970-01-12", 11, 41)).toBe("doppelwoche:1");
    expect(backupBucket("1970-01-11", 10, 40)).toBe("doppelwoche:0");
    expect(backupBucket("1969-12-22", -10, 20)).toBe("doppelwoche:-1");
  });
});

describe("backupDateOf", () => {
  it.each([
    ["auto-2025-03-14.json", "2025-03-14"],
    ["auto-2025-02-30.json", "2025-02-30"], // the form alone decides
    ["auto-notes.json", undefined],
    ["auto-2025-03-14.json.tmp", undefined],
    ["backups/auto-2025-03-14.json", undefined],
    ["vor-der-gruppen-umstellung.json", undefined],
  ])("%s", (name, date) => {
    expect(backupDateOf(name)).toBe(date);
  });
});

describe("todayLocalDate", () => {
  afterEach(() => vi.useRealTimers());

  it("gives the local calendar day with two-digit month and day", () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2025, 0, 5, 0, 30));
    expect(todayLocalDate()).toBe("2025-01-05");
    vi.setSystemTime(new Date(2025, 11, 31, 23, 59));
    expect(todayLocalDate()).toBe("2025-12-31");
  });
});
