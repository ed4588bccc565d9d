import { describe, expect, it } from "vitest";
import { localNoonOfDay } from "./timestamps";

describe("localNoonOfDay", () => {
  it.each([
    ["2024-02-29", [2024, 1, 29]],
    ["0050-03-01", [50, 2, 1]],
    ["2025-03-30", [2025, 2, 30]],
    ["2023-02-29", null],
    ["2024-13-01", null],
    ["1990-2-3", null],
    ["12024-01-01", null],
    ["", null],
  ] as const)("%s", (day, expected) => {
    const noon = localNoonOfDay(day);
    if (expected === null) {
      expect(noon).toBeNull();
      return;
    }
    expect([noon!.getFullYear(), noon!.getMonth(), noon!.getDate(), noon!.getHours()]).toEqual([...expected, 12]);
  });
});
