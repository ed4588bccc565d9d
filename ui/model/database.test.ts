import { afterEach, describe, expect, it, vi } from "vitest";
import { emptyDatabase, newId, nowIso, schemaVersion } from "./database";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("emptyDatabase", () => {
  it("is version 3 with empty lists", () => {
    expect(emptyDatabase()).toEqual({ version: 3, contacts: [], groups: [], events: [], distinctPersons: [] });
    expect(schemaVersion).toBe(3);
  });

  it("shares no list between two calls", () => {
    const a = emptyDatabase();
    const b = emptyDatabase();
    for (const list of ["contacts", "groups", "events", "distinctPersons"] as const) {
      expect(a[list]).not.toBe(b[list]);
    }
  });
});

describe("nowIso", () => {
  it.each([
    [Date.UTC(2024, 2, 31, 1, 2, 3, 0), "2024-03-31T01:02:03.000Z"],
    [Date.UTC(1999, 11, 31, 23, 59, 59, 7), "1999-12-31T23:59:59.007Z"],
  ])("writes %i in UTC with milliseconds", (time, expected) => {
    vi.useFakeTimers({ now: time });
    expect(nowIso()).toBe(expected);
  });
});

describe("newId", () => {
  it("is a random version 4 UUID where the environment has one", () => {
    const id = newId();
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(newId()).not.toBe(id);
  });

  it("falls back to the time in base 36 and up to eight random characters", () => {
    vi.stubGlobal("crypto", undefined);
    vi.useFakeTimers({ now: Date.UTC(2024, 0, 1) });
    const time = Date.UTC(2024, 0, 1).toString(36);
    expect(time).toHaveLength(8);
    const ids = new Set<string>();
    for (let i = 0; i < 50; i++) {
      const id = newId();
      expect(id.startsWith(time)).toBe(true);
      expect(id.slice(8)).toMatch(/^[0-9a-z]{0,8}$/);
      ids.add(id);
    }
    expect(ids.size).toBeGreaterThan(40);
  });
});
