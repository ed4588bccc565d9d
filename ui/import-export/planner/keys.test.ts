import { describe, expect, it } from "vitest";
import { contact } from "../../model/testing/records";
import { emailKey, nameKey, nameParts, normalizeNamePart, phoneKey, unmemoizedNameKey } from "./keys";
import type { NamePartsMemo } from "./types";

describe("normalizeNamePart", () => {
  it.each([
    ["Müller", "muller"],
    ["MÜLLER", "muller"],
    ["José-María", "josemaria"],
    ["Strauß", "strau"], // ß is dropped, not spelled out
    ["  Anna  ", "anna"],
    ["Anne Marie", "annemarie"],
    ["O'Brien", "obrien"],
    ["A.", "a"],
    ["Jörg2", "jorg2"],
    ["Ærø", "r"], // no decomposition: both letters fall outside a to z
    ["Иван", ""],
    ["", ""],
  ])("%j → %j", (text, expected) => {
    expect(normalizeNamePart(text)).toBe(expected);
  });
});

describe("nameKey and nameParts", () => {
  it("gives last|first of the normalised parts and keeps them in the memo", () => {
    const memo: NamePartsMemo = new Map();
    const joerg = contact("a", { firstName: "Jörg", lastName: "Müller" });
    expect(nameKey(memo, joerg)).toBe("muller|jorg");
    expect(memo.get(joerg)).toEqual({ first: "jorg", last: "muller" });
    expect(nameParts(memo, joerg)).toBe(memo.get(joerg));
    expect(unmemoizedNameKey(joerg)).toBe("muller|jorg");
  });

  it("gives | for a name that normalises to nothing", () => {
    expect(nameKey(new Map(), contact("a", { firstName: " ", lastName: "…" }))).toBe("|");
  });
});

describe("emailKey", () => {
  it.each([
    [" Anna.Meier@Example.DE ", "anna.meier@example.de"],
    ["a@b", "a@b"],
    ["", undefined],
    ["   ", undefined],
    [undefined, undefined],
  ])("%j → %j", (email, expected) => {
    expect(emailKey(contact("a", { email }))).toBe(expected);
  });
});

describe("phoneKey", () => {
  it.each([
    ["0049 170 1234567", "01701234567"],
    ["+49 170 1234567", "01701234567"],
    ["0170/1234567", "01701234567"],
    ["0170 1234567", "01701234567"],
    ["+49 (0)170 1234567", "001701234567"], // the written-out trunk zero stays
    ["+43 1 234567", "+431234567"],
    ["0043 1 234567", "+431234567"],
    ["+49+170+1234567", "01701234567"], // only a leading + counts
    ["1+2345", "12345"],
    ["tel. 030-12345", "03012345"],
    ["12345", "12345"],
    ["1234", undefined],
    ["+1234", undefined], // four digits
    ["12-34", undefined],
    ["112", undefined],
    ["", undefined],
    [undefined, undefined],
  ])("%j → %j", (number, expected) => {
    expect(phoneKey(number)).toBe(expected);
  });
});
