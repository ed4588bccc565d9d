import { describe, expect, it } from "vitest";
import { thinBackups } from "./thinBackups";

function isoDay(index: number): string {
  return new Date(index * 86_400_000).toISOString().slice(0, 10);
}

/** Backup names for every day from `first` to `last`, oldest first. */
function dailyNames(first: string, last: string): string[] {
  const names: string[] = [];
  for (let t = Date.parse(first); t <= Date.parse(last); t += 86_400_000) names.push(`auto-${isoDay(t / 86_400_000)}.json`);
  return names;
}

describe("thinBackups", () => {
  it("thins a quarter of daily copies into days, weeks, fortnights and months", () => {
    const names = dailyNames("2025-01-01", "2025-03-31");
    const { keep, drop } = thinBackups(names, "2025-03-31");
    const days = dailyNames("2025-03-17", "2025-03-31").reverse();
    const older = ["2025-03-16", "2025-03-09", "2025-03-02", "2025-02-23", "2025-02-09", "2025-01-26", "2025-01-12"];
    expect(keep).toEqual([...days, ...older.map((d) => `auto-${d}.json`)]);
    expect(drop).toHaveLength(68);
    expect(new Set([...keep, ...drop])).toEqual(new Set(names));
    // newest first
    expect(drop[0]).toBe("auto-2025-03-15.json");
    expect(drop.at(-1)).toBe("auto-2025-01-01.json");
  });

  it("keeps the 240 newest dated copies whatever their bucket", () => {
    const names: string[] = [];
    for (let i = 0; i < 250; i++) {
      const year = 2025 - Math.floor(i / 12);
      const month = 12 - (i % 12);
      names.push(`auto-${year}-${String(month).padStart(2, "0")}-01.json`);
    }
    const { keep, drop } = thinBackups([...names].reverse(), "2025-12-01");
    expect(keep).toEqual(names.slice(0, 240));
    expect(drop).toEqual(names.slice(240));
  });

  it("never drops names without a real date and lists them last, in the given order", () => {
    const names = ["auto-notes.json", "auto-2025-03-30.json", "auto-2025-02-30.json", "auto-2025-03-29.json"];
    expect(thinBackups(names, "2025-03-31")).toEqual({
      keep: ["auto-2025-03-30.json", "auto-2025-03-29.json", "auto-notes.json", "auto-2025-02-30.json"],
      drop: [],
    });
  });

  it("keeps a copy dated after today as its own day", () => {
    const names = ["auto-2025-04-03.json", "auto-2025-04-02.json", "auto-2025-03-31.json"];
    expect(thinBackups(names, "2025-03-31").drop).toEqual([]);
  });

  it("keeps the newest copy of a week and drops the others", () => {
    const names = ["auto-2025-03-10.json", "auto-2025-03-12.json", "auto-2025-03-11.json"];
    expect(thinBackups(names, "2025-04-01")).toEqual({
      keep: ["auto-2025-03-12.json"],
      drop: ["auto-2025-03-11.json", "auto-2025-03-10.json"],
    });
  });

  it("drops nothing when today is no date", () => {
    const names = ["auto-2025-03-10.json", "auto-2025-03-11.json"];
    expect(thinBackups(names, "heute")).toEqual({ keep: names, drop: [] });
  });
});
