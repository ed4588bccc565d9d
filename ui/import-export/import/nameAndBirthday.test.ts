import { describe, expect, it } from "vitest";
import { parseBirthdayCell, splitFullName, splitListedName } from "./nameAndBirthday";

describe("splitFullName", () => {
  it.each([
    ["Karl Heinz Müller", "Karl Heinz", "Müller"],
    ["  Karl   Heinz\tMüller ", "Karl Heinz", "Müller"],
    ["Müller", "Müller", ""],
    ["", "", ""],
    ["   ", "", ""],
  ])("%j → %j %j", (text, firstName, lastName) => {
    expect(splitFullName(text)).toEqual({ firstName, lastName });
  });
});

describe("splitListedName", () => {
  it.each<[string, "firstLast" | "lastFirst", string, string]>([
    ["Berg, Anna", "firstLast", "Anna", "Berg"],
    ["Berg,Anna Maria", "firstLast", "Anna Maria", "Berg"],
    ["  von der Heide ,  Karl  Heinz ", "firstLast", "Karl Heinz", "von der Heide"],
    ["Berg,", "firstLast", "", "Berg"],
    [", Anna", "firstLast", "Anna", ""],
    ["Berg, A.", "firstLast", "A.", "Berg"],
    ["Tom Hill, Jr.", "firstLast", "Tom", "Hill, Jr."],
    ["Anna Berg, Dipl.-Ing.", "firstLast", "Anna", "Berg, Dipl.-Ing."],
    ["Jan Ruf, MdB", "firstLast", "Jan", "Ruf, MdB"],
    ["Karl Heinz Müller", "firstLast", "Karl Heinz", "Müller"],
    ["Berg Anna", "lastFirst", "Anna", "Berg"],
    ["von der Heide Karl", "lastFirst", "Karl", "von der Heide"],
    ["Berg, Anna", "lastFirst", "Anna", "Berg"],
    ["Berg", "lastFirst", "Berg", ""],
  ])("%j as %s → %j %j", (text, order, firstName, lastName) => {
    expect(splitListedName(text, order)).toEqual({ firstName, lastName });
  });
});

describe("parseBirthdayCell", () => {
  it.each([
    ["1990-03-15", "1990-03-15"],
    ["1990-03-15 00:00:00", "1990-03-15"],
    ["1990-03-15T10:00:00Z", "1990-03-15"],
    ["15.3.1990", "1990-03-15"],
    ["15/03/1990", "1990-03-15"],
    ["5.3/1990", "1990-03-05"],
    ["3/15/1990", "1990-03-15"],
    ["3.4.1990", "1990-04-03"],
    ["13/13/1990", undefined],
    ["15/32/1990", undefined],
    ["15.03.90", undefined],
    ["März 1990", undefined],
    ["15.3.1990 12:00", undefined],
    ["0.0.00", undefined],
    ["0/0/00", undefined],
    ["00.00.0000", undefined],
    ["0.3.1990", undefined],
    ["15.0.1990", undefined],
    ["0000-00-00", undefined],
    ["1990-00-15", undefined],
    ["2000-01-01", "2000-01-01"],
    ["", undefined],
    [undefined, undefined],
  ])("%j → %j", (text, date) => expect(parseBirthdayCell(text)).toBe(date));
});
