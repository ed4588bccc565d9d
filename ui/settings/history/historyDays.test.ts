import { afterEach, describe, expect, it, vi } from "vitest";
import type { HistoryEntry } from "../../history";
import { groupByDay } from "./historyDays";

afterEach(() => {
  vi.useRealTimers();
});

function entry(id: string, localTime: string): HistoryEntry {
  return { id, at: new Date(localTime).toISOString(), label: id, changes: [] };
}

const shape = (entries: HistoryEntry[]) =>
  groupByDay(entries).map((day) => ({ key: day.key, title: day.title, ids: day.entries.map((e) => e.id) }));

describe("groupByDay", () => {
  it("splits at local midnight and names yesterday", () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2026-12-15T10:00:00"));
    expect(shape([entry("c", "2026-12-15T00:01:00"), entry("b", "2026-12-14T23:59:00"), entry("a", "2026-12-14T08:00:00")])).toEqual([
      { key: "2026-12-15", title: "Heute — Dienstag, 15. Dezember 2026", ids: ["c"] },
      { key: "2026-12-14", title: "Gestern — Montag, 14. Dezember 2026", ids: ["b", "a"] },
    ]);
  });

  it("groups only consecutive entries, so a day out of order appears twice", () => {
    const days = shape([entry("c", "2026-05-03T12:00:00"), entry("b", "2026-05-01T12:00:00"), entry("a", "2026-05-03T09:00:00")]);
    expect(days.map((day) => [day.key, day.ids])).toEqual([
      ["2026-05-03", ["c"]],
      ["2026-05-01", ["b"]],
      ["2026-05-03", ["a"]],
    ]);
  });

  it("gives every row its own key, also when a log holds an id twice", () => {
    const days = groupByDay([entry("x", "2026-05-03T12:00:00"), entry("y", "2026-05-03T11:00:00"), entry("x", "2026-05-02T12:00:00")]);
    const keys = days.flatMap((day) => day.rowKeys);
    expect(keys).toEqual(["x", "y", "x#1"]);
  });

  it("gives nothing for an empty history", () => {
    expect(groupByDay([])).toEqual([]);
  });
});
