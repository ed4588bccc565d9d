import { describe, expect, it } from "vitest";
import { contact } from "../../model/testing/records";
import { leftOutLine, mailMergeList } from "./mailMergeList";

const withAddress = (id: string) => contact(id, { firstName: "Mit", lastName: id, city: "Köln" });
const without = (id: string) => contact(id, { firstName: "Ohne", lastName: id, country: "DE" });
const withoutMany = (count: number) => Array.from({ length: count }, (_, i) => without(String(i + 1)));

describe("mailMergeList", () => {
  it("keeps the contacts with an address block in order", () => {
    const list = mailMergeList([withAddress("a"), without("x"), withAddress("b")]);
    expect(list.withBlock.map((c) => c.id)).toEqual(["a", "b"]);
    expect(list.leftOutCount).toBe(1);
  });

  it.each<[string, number, string | null]>([
    ["nobody left out", 0, null],
    ["one", 1, "Ohne Adresse und deshalb nicht dabei: Ohne 1"],
    ["three", 3, "Ohne Adresse und deshalb nicht dabei: Ohne 1, Ohne 2, Ohne 3"],
    ["four, all named rather than one counted", 4, "Ohne Adresse und deshalb nicht dabei: Ohne 1, Ohne 2, Ohne 3, Ohne 4"],
    ["five", 5, "Ohne Adresse und deshalb nicht dabei: Ohne 1, Ohne 2, Ohne 3 und 2 weitere"],
    ["thousands, counted in German", 1237, "Ohne Adresse und deshalb nicht dabei: Ohne 1, Ohne 2, Ohne 3 und 1.234 weitere"],
  ])("the line for %s", (_case, count, line) => {
    const list = mailMergeList([withAddress("a"), ...withoutMany(count), withAddress("b")]);
    expect(list.leftOutCount).toBe(count);
    expect(leftOutLine(list)).toBe(line);
  });
});
