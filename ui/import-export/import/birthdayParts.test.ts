import { describe, expect, it } from "vitest";
import { withAreaCode } from "./areaCodes";
import { birthdayFromParts, birthdayOfCell } from "./birthdayParts";
import { splitPlace } from "./rowAddress";

describe("birthdayOfCell", () => {
  it.each<[string | undefined, { date?: string; note?: string }]>([
    ["--06-24", { note: "24.06." }],
    ["--0624", { note: "24.06." }],
    ["24.06.", { note: "24.06." }],
    ["24.6.", { note: "24.06." }],
    ["4.6", { note: "04.06." }],
    ["24. Juni", { note: "24.06." }],
    ["24 Dec", { note: "24.12." }],
    ["24/06", { note: "24.06." }],
    ["06/24", { note: "24.06." }],
    ["1604-06-24", { note: "24.06." }],
    ["0000-06-24T00:00:00", { note: "24.06." }],
    ["1985-06-24", { date: "1985-06-24" }],
    ["24.06.1985", { date: "1985-06-24" }],
    ["--13-24", {}],
    ["32.06.", {}],
    ["24.13.", {}],
    ["Juni", {}],
    ["0.0.00", {}],
    [undefined, {}],
  ])("%j → %j", (text, result) => {
    expect(birthdayOfCell(text)).toEqual(result);
  });
});

describe("birthdayFromParts", () => {
  it.each<[string | undefined, string | undefined, string | undefined, { date?: string; note?: string }]>([
    ["1975", "4", "3", { date: "1975-04-03" }],
    ["1975", "04", "03.", { date: "1975-04-03" }],
    ["1990", "März", "15", { date: "1990-03-15" }],
    ["1990", "Dec", "24", { date: "1990-12-24" }],
    [undefined, "12", "24", { note: "24.12." }],
    ["1990", "13", "1", {}],
    ["1990", "2", "32", {}],
    ["90", "2", "3", {}],
    ["1990", undefined, "3", {}],
    ["1990", "2", undefined, {}],
  ])("year %j, month %j, day %j → %j", (year, month, day, result) => {
    expect(birthdayFromParts(year, month, day)).toEqual(result);
  });
});

describe("withAreaCode", () => {
  it.each<[string | undefined, string, string]>([
    ["030", "1234567", "030 1234567"],
    ["(030)", "12 34 56", "(030) 12 34 56"],
    ["030", "030 1234567", "030 1234567"],
    ["030", "0170 1", "0170 1"],
    ["030", "+49 30 1", "+49 30 1"],
    [undefined, "1234", "1234"],
  ])("%j before %j → %j", (area, number, joined) => {
    expect(withAreaCode(area, number)).toBe(joined);
  });
});

describe("splitPlace", () => {
  it.each<[string, { zip?: string; city?: string }]>([
    ["21999 Hamburg", { zip: "21999", city: "Hamburg" }],
    ["D-21999 Hamburg", { zip: "D-21999", city: "Hamburg" }],
    ["1010 Wien", { zip: "1010", city: "Wien" }],
    ["21999", { zip: "21999" }],
    ["Hamburg", { city: "Hamburg" }],
    ["LS1 4AP Leeds", { city: "LS1 4AP Leeds" }],
  ])("%j → %j", (value, parts) => {
    expect(splitPlace(value)).toEqual(parts);
  });
});
