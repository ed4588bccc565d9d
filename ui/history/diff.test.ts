import { describe, expect, it } from "vitest";
import { diffDatabases, diffList, sameRecord } from "./diff";
import { contact, database, event, group } from "./testing/fixtures";

describe("sameRecord", () => {
  const anna = contact("c");
  it.each([
    ["the same value", anna, anna, true],
    ["equal fields in another order", { a: 1, b: [1, { x: "y" }] }, { b: [1, { x: "y" }], a: 1 }, true],
    ["a field holding undefined and a missing field", { a: 1, b: undefined }, { a: 1 }, true],
    ["a field only one side has", { a: 1, b: 2 }, { a: 1 }, false],
    ["lists in another order", { ids: ["1", "2"] }, { ids: ["2", "1"] }, false],
    ["lists of another length", { ids: ["1"] }, { ids: ["1", "1"] }, false],
    ["a list and an object with index keys", { v: ["x"] }, { v: { 0: "x" } }, false],
    ["null and an empty object", { v: null }, { v: {} }, false],
    ["false and a missing field", { archived: false }, {}, false],
    ["an own __proto__ field and none", JSON.parse('{"__proto__":{}}'), {}, false],
  ])("%s → %s", (_case, a, b, same) => {
    expect(sameRecord(a, b)).toBe(same);
    expect(sameRecord(b, a)).toBe(same);
  });
});

describe("diffDatabases", () => {
  const anna = contact("c1");
  const ben = contact("c2", { firstName: "Ben" });
  const chor = group("g1", { contactIds: ["c1", "c2"] });
  const fest = event("e1", { attendees: [{ contactId: "c1" }] });
  const base = database({ contacts: [anna, ben], groups: [chor], events: [fest] });

  it("finds nothing between the same value, nor when only the sets of distinct people differ", () => {
    expect(diffDatabases(base, base)).toEqual([]);
    expect(diffDatabases(base, { ...base, distinctPersons: [["c1", "c2"]], version: 4 })).toEqual([]);
  });

  it("finds nothing for moved records, copied records or fields in another order", () => {
    const copied = JSON.parse(JSON.stringify(base)) as typeof base;
    const reordered = {
      ...copied,
      contacts: [copied.contacts[1], { ...copied.contacts[0], email: undefined }],
      groups: [Object.fromEntries(Object.entries(copied.groups[0]).reverse()) as typeof chor],
    };
    expect(diffDatabases(base, reordered)).toEqual([]);
  });

  it("sees members in another order as a change", () => {
    const after = { ...base, groups: [{ ...chor, contactIds: ["c2", "c1"] }] };
    expect(diffDatabases(base, after)).toEqual([{ kind: "group", id: "g1", before: chor, after: after.groups[0] }]);
  });

  it("lists created and changed records in their new order, then removed ones in their old order, contacts before groups before events", () => {
    const carl = contact("c3", { firstName: "Carl" });
    const dora = contact("c4", { firstName: "Dora" });
    const before = database({ contacts: [anna, ben, carl, dora], groups: [chor], events: [fest] });
    const benNew = { ...ben, email: "ben@example.org" };
    const eve = contact("c5", { firstName: "Eve" });
    const chorNew = { ...chor, contactIds: ["c2"] };
    const after = database({ contacts: [eve, benNew], groups: [chorNew], events: [] });

    const changes = diffDatabases(before, after);
    expect(changes.map((c) => [c.kind, c.id, c.before === null ? "new" : c.after === null ? "gone" : "changed"])).toEqual([
      ["contact", "c5", "new"],
      ["contact", "c2", "changed"],
      ["contact", "c1", "gone"],
      ["contact", "c3", "gone"],
      ["contact", "c4", "gone"],
      ["group", "g1", "changed"],
      ["event", "e1", "gone"],
    ]);
    // the entry holds the very records of both databases
    expect(changes[1].before).toBe(ben);
    expect(changes[1].after).toBe(benNew);
    expect(changes[2].before).toBe(anna);
  });

  it("finds one change in the middle of a long list, and a removal and an addition at its ends", () => {
    const contacts = Array.from({ length: 1000 }, (_, i) => contact(`c${i}`));
    const edited = { ...contacts[500], city: "Köln" };
    const after = [...contacts.slice(1, 500), edited, ...contacts.slice(501), contact("new")];
    expect(diffList("contact", contacts, after)).toEqual([
      { kind: "contact", id: "c500", before: contacts[500], after: edited },
      { kind: "contact", id: "new", before: null, after: after[after.length - 1] },
      { kind: "contact", id: "c0", before: contacts[0], after: null },
    ]);
  });
});
