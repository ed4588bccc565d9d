import { describe, expect, it } from "vitest";
import { matchesContactSearch, type Contact, type Group } from "../model";
import { contact, group } from "../model/testing/records";
import { contactPositions, groupsByContact, memberPositions } from "./contactList";
import { SearchCache, groupSearchTexts, searchMask } from "./contactSearch";

const ids = (contacts: readonly Contact[]) => contacts.map((c) => c.id);

function maskOf(contacts: readonly Contact[], groups: readonly Group[], search: string, showArchived: boolean): Uint8Array {
  const members = memberPositions(groups, contactPositions(contacts));
  return searchMask(
    contacts,
    search,
    showArchived,
    () => groupSearchTexts(groups, members, contacts.length),
    () => groupsByContact(groups),
  );
}

function searchContacts(contacts: readonly Contact[], groups: readonly Group[], search: string, showArchived: boolean): Contact[] {
  const mask = maskOf(contacts, groups, search, showArchived);
  return contacts.filter((_, i) => mask[i] === 1);
}

describe("searchContacts", () => {
  const anna = contact("anna", { firstName: "Anna", lastName: "Berg", phone: "030 1" });
  const ben = contact("ben", { firstName: "Ben", lastName: "Kurz", archived: true });
  const cem = contact("cem", { firstName: "Cem", lastName: "Yilmaz", company: "Chorwerk" });
  const contacts = [anna, ben, cem];
  const groups = [group("g1", "Kirchenchor", ["anna", "ben"]), group("g2", "Verein", ["cem"])];

  it.each([
    { search: "", showArchived: false, found: ["anna", "cem"] },
    { search: "", showArchived: true, found: ["anna", "ben", "cem"] },
    { search: "   ", showArchived: false, found: ["anna", "cem"] },
    { search: "  CHOR ", showArchived: false, found: ["anna", "cem"] },
    { search: "chor", showArchived: true, found: ["anna", "ben", "cem"] },
    { search: "verein", showArchived: false, found: ["cem"] },
    { search: "kurz", showArchived: false, found: [] },
    { search: "kurz", showArchived: true, found: ["ben"] },
    { search: "030 1", showArchived: false, found: ["anna"] },
  ])("$search with archived $showArchived finds $found", ({ search, showArchived, found }) => {
    expect(ids(searchContacts(contacts, groups, search, showArchived))).toEqual(found);
  });
});

describe("the search texts", () => {
  // Fields whose lower case depends on their neighbours: a final sigma, and
  // letters that grow when lower-cased.
  const people = [
    contact("sigma", { firstName: "ΟΔΟΣ", lastName: "ΣΑΣ", company: "İzmir GmbH" }),
    contact("plain", { firstName: "Jörg", lastName: "Brandt", email: "JB@Example.de", mobile: "0170 123" }),
    contact("empty", { firstName: "", lastName: "" }),
  ];
  const groups = [group("g", "ΧΟΡΟΣ", ["sigma", "plain"]), group("h", "Straße", ["plain"])];
  const queries = ["", "οδος", "οδοσ", "ς", "σας", "ςσ", "i̇zmir", "izmir", "jb@ex", "t\u0000j", "rg\u0000br", "χορος", "ος\u0000str", "straße", "0170 1", "a"];

  it.each(queries)("%j finds what matchesContactSearch finds", (query) => {
    const mask = maskOf(people, groups, query, true);
    const index = groupsByContact(groups);
    const expected = people.map((c) => matchesContactSearch(c, query, (index.get(c.id) ?? []).map((g) => g.name)));
    expect(Array.from(mask, (bit) => bit === 1)).toEqual(expected);
  });
});

describe("searches one after the other", () => {
  it("mark exactly what a fresh search marks, typed forward, back and again", () => {
    const contacts = [contact("a", { lastName: "Schmidt" }), contact("b", { lastName: "Schulz" }), contact("c", { lastName: "Fischer" }), contact("d", { lastName: "Kurz", archived: true })];
    const groups = [group("g", "Schachclub", ["d", "b"])];
    const members = memberPositions(groups, contactPositions(contacts));
    const texts = () => groupSearchTexts(groups, members, contacts.length);
    const names = () => groupsByContact(groups);
    const cache = new SearchCache(3);
    for (const [search, showArchived] of [["s", true], ["sc", true], ["sch", true], ["schm", true], ["sch", true], ["sch", false], ["schach", true], ["u", true], ["ul", true], ["sc", true]] as const) {
      const mask = searchMask(contacts, search, showArchived, texts, names, cache);
      expect(Array.from(mask), search).toEqual(Array.from(searchMask(contacts, search, showArchived, texts, names)));
    }
  });
});

describe("searches after contacts changed in their places", () => {
  it("mark exactly what a fresh search marks, also after a second change", () => {
    const first = [contact("a", { lastName: "Schmidt" }), contact("b", { lastName: "Schulz" }), contact("c", { lastName: "Fischer" }), contact("d", { lastName: "Kurz" })];
    const groups = [group("g", "Schachclub", ["d"])];
    const members = memberPositions(groups, contactPositions(first));
    const texts = () => groupSearchTexts(groups, members, first.length);
    const names = () => groupsByContact(groups);
    const cache = new SearchCache();
    const searches = ["s", "sch", "schm", "", "kurz"];
    for (const search of searches) searchMask(first, search, false, texts, names, cache);

    const second = first.map((c) => (c.id === "a" ? { ...c, archived: true } : c.id === "c" ? { ...c, lastName: "Schober" } : c));
    const third = second.map((c) => (c.id === "b" ? { ...c, lastName: "Meier" } : c.id === "a" ? { ...c, archived: false } : c));
    // Between the two changes only one query is asked for again.
    for (const [contacts, asked] of [[second, ["s"]], [third, [...searches, "scho"]]] as const) {
      for (const search of asked) {
        const cached = searchMask(contacts, search, false, texts, names, cache);
        expect(Array.from(cached), search).toEqual(Array.from(searchMask(contacts, search, false, texts, names)));
      }
    }
  });
});
