import { describe, expect, it } from "vitest";
import type { Contact } from "../../model";
import { contact } from "../../model/testing/records";
import { contactsByName, prepareContactsByName, sortedByName } from "./nameOrder";

const names = (contacts: readonly Contact[]) => contacts.map((c) => `${c.firstName} ${c.lastName}`);

describe("sortedByName", () => {
  it("joins last and first name without a blank", () => {
    const people = [
      contact("z", { firstName: "Zoe", lastName: "Berg" }),
      contact("a", { firstName: "Ann", lastName: "Bergen" }),
      contact("i", { firstName: "Ida", lastName: "" }),
    ];
    expect(names(sortedByName(people))).toEqual(["Ann Bergen", "Zoe Berg", "Ida "]);
  });
});

describe("contactsByName over changing lists", () => {
  // Few names, so that many contacts tie and their list order counts.
  const firstNames = ["Ann", "Ben", "Eva", "Ida", "Zoe", "Ünal", "öko"];
  const lastNames = ["Berg", "Bergen", "", "Zett", "Alt", "Ärger"];
  const person = (i: number) => contact(`p${i}`, { firstName: firstNames[(i * 7) % firstNames.length], lastName: lastNames[(i * 5) % lastNames.length] });
  const start = Array.from({ length: 600 }, (_, i) => person(i));
  const ids = (list: readonly Contact[]) => list.map((c) => c.id);

  it.each<[string, (list: Contact[]) => Contact[]]>([
    ["a field of every contact changed", (list) => list.map((c) => ({ ...c, city: "Kiel" }))],
    ["a few renamed", (list) => list.map((c, i) => (i % 97 === 3 ? { ...c, lastName: "Neu", firstName: c.firstName } : c))],
    ["one renamed to tie with others", (list) => list.map((c, i) => (i === 500 ? { ...c, firstName: "Ann", lastName: "Berg" } : c))],
    ["some added and some removed", (list) => [...list.filter((_, i) => i % 11 !== 0), person(900), person(901), person(14)]],
    ["the list's order changed", (list) => [...list.slice(300), ...list.slice(0, 300)]],
    ["everyone renamed", (list) => list.map((c) => ({ ...c, lastName: `${c.lastName}x` }))],
  ])("%s: the same order as sorting the new list", (_case, change) => {
    expect(ids(contactsByName(start))).toEqual(ids(sortedByName(start)));
    const next = change(start);
    expect(ids(contactsByName(next))).toEqual(ids(sortedByName(next)));
  });

  it("a long list's order is made in slices, the same as at once", async () => {
    const long = Array.from({ length: 6000 }, (_, i) => person(i));
    const made = await new Promise<readonly Contact[]>((resolve) => prepareContactsByName(long, resolve));
    expect(ids(made)).toEqual(ids(sortedByName(long)));
    // Kept: asked at once now, it is the very order made.
    expect(contactsByName(long)).toBe(made);
  });
});
