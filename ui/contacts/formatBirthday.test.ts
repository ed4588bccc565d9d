import { describe, expect, it } from "vitest";
import { formatBirthday } from "./formatBirthday";

const on = (y: number, m: number, d: number) => new Date(y, m - 1, d, 9, 30);

describe("formatBirthday", () => {
  it.each([
    { birthday: "1980-03-05", today: on(2026, 3, 5), shown: "5. März 1980 (46)" },
    { birthday: "1980-03-05", today: on(2026, 12, 31), shown: "5. März 1980 (46)" },
    { birthday: "1980-03-05", today: on(2026, 3, 4), shown: "5. März 1980 (45)" },
    { birthday: "1980-03-05", today: on(2026, 2, 28), shown: "5. März 1980 (45)" },
    { birthday: "2000-02-29", today: on(2026, 2, 28), shown: "29. Februar 2000 (25)" },
    { birthday: "2000-02-29", today: on(2026, 3, 1), shown: "29. Februar 2000 (26)" },
    { birthday: "2026-03-05", today: on(2026, 3, 5), shown: "5. März 2026 (0)" },
    { birthday: "2027-01-01", today: on(2026, 3, 5), shown: "1. Januar 2027" },
    { birthday: "1896-03-05", today: on(2026, 3, 5), shown: "5. März 1896" },
    { birthday: "1896-03-06", today: on(2026, 3, 5), shown: "6. März 1896 (129)" },
    // Texts that name no real day are shown as stored, without an age.
    { birthday: "1980-13-45", today: on(2026, 3, 5), shown: "1980-13-45" },
    { birthday: "1990-02-30", today: on(2026, 3, 5), shown: "1990-02-30" },
    { birthday: "2023-02-29", today: on(2026, 3, 5), shown: "2023-02-29" },
    { birthday: "1990-04-31", today: on(2026, 3, 5), shown: "1990-04-31" },
    { birthday: "5.3.1980", today: on(2026, 3, 5), shown: "5.3.1980" },
  ])("$birthday on $today shows $shown", ({ birthday, today, shown }) => {
    expect(formatBirthday(birthday, today)).toBe(shown);
  });
});
