import { describe, expect, it } from "vitest";
import { repairDatabase, type Database } from "../model";
import { diffDatabases } from "./diff";
import { parseHistory } from "./logText";
import { applyBeforeStates, dropDanglingRefs, revertEntry } from "./revert";
import { contact, database, event, group, historyEntry } from "./testing/fixtures";
import type { HistoryEntry } from "./types";

/** The entry the history would record for this change. */
function recorded(before: Database, after: Database, id = "e"): HistoryEntry {
  return historyEntry(id, diffDatabases(before, after));
}

const anna = contact("c1");
const ben = contact("c2", { firstName: "Ben", lastName: "" });
const chor = group("g1", { name: "A", contactIds: ["c1", "c2"] });
const fest = event("e1", { attendees: [{ contactId: "c1" }, { groupId: "g1" }] });
const start = database({ contacts: [anna, ben], groups: [chor], events: [fest] });

describe("revertEntry", () => {
  it("takes back a group's creation together with its invitations", () => {
    const made = group("g2", { name: "Neu", contactIds: ["c1"] });
    const withGroup = { ...start, groups: [chor, made] };
    const entry = recorded(start, withGroup);
    const invited = { ...withGroup, events: [{ ...fest, attendees: [...fest.attendees, { groupId: "g2" }] }] };

    const result = revertEntry(invited, entry);
    expect(result.db.groups).toEqual([chor]);
    expect(result.db.events[0].attendees).toEqual(fest.attendees);
    expect(result.db.events[0].updatedAt).toBe(fest.updatedAt);
    expect(result.db.contacts).toBe(invited.contacts);
    expect(result).toMatchObject({ superseded: [], affected: 1 });
  });

  it("names a record renamed since by the name the entry gave it, and brings back the older name", () => {
    const renamedB = { ...start, groups: [{ ...chor, name: "B" }] };
    const entry = recorded(start, renamedB);
    const renamedC = { ...renamedB, groups: [{ ...chor, name: "C" }] };

    const result = revertEntry(renamedC, entry);
    expect(result.superseded).toEqual(["B"]);
    expect(result.db.groups).toEqual([chor]);
  });

  it("puts a deleted contact back at the end with its memberships and invitations from the same entry", () => {
    const carl = contact("c3", { firstName: "Carl" });
    const before = database({ contacts: [anna, ben, carl], groups: [{ ...chor, contactIds: ["c1", "c2"] }], events: [fest] });
    const deleted = {
      ...before,
      contacts: [ben, carl],
      groups: [{ ...before.groups[0], contactIds: ["c2"] }],
      events: [{ ...fest, attendees: [{ groupId: "g1" }] }],
    };
    const entry = recorded(before, deleted);
    const later = { ...deleted, contacts: [carl] };

    const result = revertEntry(later, entry);
    expect(result.db.contacts.map((c) => c.id)).toEqual(["c3", "c1"]);
    // Ben has gone since, so he is dropped from the restored group again
    expect(result.db.groups[0].contactIds).toEqual(["c1"]);
    expect(result.db.events[0].attendees).toEqual(fest.attendees);
    expect(result.affected).toBe(3);
    expect(result.superseded).toEqual([]);
  });

  it("finds nothing superseded after a restart that read the records back with their fields in another order", () => {
    const after = { ...start, contacts: [{ ...anna, email: "anna@example.org" }, ben] };
    const entry = recorded(start, after);
    const reread = (value: unknown) => JSON.parse(JSON.stringify(value, (_key, v: unknown) => (v && typeof v === "object" && !Array.isArray(v) ? Object.fromEntries(Object.entries(v).reverse()) : v)));
    const result = revertEntry(reread(after) as Database, reread(entry) as HistoryEntry);
    expect(result.superseded).toEqual([]);
    expect(result.db.contacts[0]).toEqual(anna);
  });

  it("calls a record superseded when it is gone since, or back since its removal, with the entry's own names", () => {
    const created = { ...start, contacts: [anna, ben, contact("c3", { firstName: "", lastName: "" })] };
    const removed = { ...created, events: [] };
    const entryCreated = recorded(start, created);
    const entryRemoved = recorded(created, removed);
    expect(revertEntry(start, entryCreated).superseded).toEqual(["Kontakt ohne Namen"]);
    expect(revertEntry(created, entryRemoved).superseded).toEqual(["Sommerfest"]);
    expect(revertEntry(created, entryRemoved).db.events).toEqual([fest]);
  });

  it("drops a contact whose creation is taken back from every group and guest list", () => {
    const dora = contact("c4");
    const added = { ...start, contacts: [anna, ben, dora] };
    const entry = recorded(start, added);
    const joined = { ...added, groups: [{ ...chor, contactIds: ["c1", "c2", "c4"] }], events: [{ ...fest, attendees: [...fest.attendees, { contactId: "c4" }] }] };
    const result = revertEntry(joined, entry);
    expect(result.db.contacts).toEqual([anna, ben]);
    expect(result.db.groups[0].contactIds).toEqual(["c1", "c2"]);
    expect(result.db.events[0].attendees).toEqual(fest.attendees);
    expect(result.db.distinctPersons).toBe(joined.distinctPersons);
  });

  it("keeps distinctPersons as they are, also a set naming a contact it takes away, which a later revert brings back", () => {
    const dora = contact("c4");
    const added = { ...start, contacts: [anna, ben, dora] };
    const creation = recorded(start, added, "made");
    const apart = { ...added, distinctPersons: [["c1", "c4"], ["c2", "c4"]] };

    const withoutDora = revertEntry(apart, creation).db;
    expect(withoutDora.contacts).toEqual([anna, ben]);
    expect(withoutDora.distinctPersons).toBe(apart.distinctPersons);

    // Taking back the revert itself brings Dora back, still apart from Anna and Ben.
    const back = revertEntry(withoutDora, recorded(apart, withoutDora, "reverted")).db;
    expect(back.contacts).toEqual([anna, ben, dora]);
    expect(back.distinctPersons).toEqual([["c1", "c4"], ["c2", "c4"]]);
  });
});

describe("revertEntry of a line from the log that holds no proper record", () => {
  const stamp = "2026-03-01T10:00:00.000Z";
  const annaNow = { ...anna, lastName: "Neu" };
  const now = database({ contacts: [annaNow, ben], groups: [chor], events: [fest] });
  /** The entry as the log gives it back: one change, read from its line. */
  const logged = (kind: string, id: string, before: unknown, after: unknown) =>
    parseHistory(JSON.stringify({ id: "e", at: stamp, label: "Alt", changes: [{ kind, id, before, after }] }) + "\n").entries[0];

  it.each([
    [
      "a contact without id, put back under the change's id",
      logged("contact", "c1", { firstName: "Anna", lastName: "Alt", archived: false, createdAt: stamp, updatedAt: stamp }, annaNow),
      (db: Database) => expect(db.contacts[0]).toEqual({ ...anna, lastName: "Alt" }),
      0,
    ],
    [
      'a contact {"id":"bad"}, left out',
      logged("contact", "c1", { id: "bad" }, annaNow),
      (db: Database) => expect(db).toBe(now),
      1,
    ],
    [
      "a group without a members list",
      logged("group", "g1", { id: "g1", name: chor.name, color: "teal", createdAt: stamp, updatedAt: stamp }, chor),
      (db: Database) => expect(db.groups).toEqual([{ ...chor, contactIds: [] }]),
      0,
    ],
    [
      'a group {"id":"bad"}, under the change\'s id and with the default name',
      logged("group", "g1", { id: "bad" }, chor),
      (db: Database) => expect(db.groups[0]).toMatchObject({ id: "g1", name: "Unbenannte Gruppe", contactIds: [] }),
      0,
    ],
    [
      "an event without guests",
      logged("event", "e1", { id: "e1", name: "Fest", eventDate: fest.eventDate, createdAt: stamp, updatedAt: stamp }, fest),
      (db: Database) => expect(db.events).toEqual([{ ...fest, name: "Fest", attendees: [] }]),
      0,
    ],
    [
      "a group whose members are written with blanks",
      logged("group", "g1", { ...chor, contactIds: [" c1 ", "c2", "weg"] }, chor),
      (db: Database) => expect(db.groups[0].contactIds).toEqual(["c1", "c2"]),
      0,
    ],
  ])("takes back %s into a database that a second repair leaves as it is", (_case, entry, check, unreadable) => {
    const result = revertEntry(now, entry);
    check(result.db);
    expect(result.unreadable).toBe(unreadable);
    const again = repairDatabase(JSON.parse(JSON.stringify(result.db)));
    expect(again.report).toEqual({ repaired: 0, dropped: 0, unreadableBirthdays: 0, tagsConverted: 0 });
    expect(again.db).toEqual(result.db);
  });

  it("keeps every record and list the revert leaves alone as the same value", () => {
    const result = revertEntry(now, logged("group", "g1", { ...chor, name: "B" }, chor));
    expect(result.db.contacts).toBe(now.contacts);
    expect(result.db.events).toBe(now.events);
    expect(result.db.distinctPersons).toBe(now.distinctPersons);
  });
});

describe("applyBeforeStates and dropDanglingRefs", () => {
  it("leave lists and databases as the same values when there is nothing to do", () => {
    const list = [anna, ben];
    expect(applyBeforeStates(list, [])).toBe(list);
    expect(dropDanglingRefs(start)).toBe(start);
  });

  it("keep a record in its place and copy only what loses a reference", () => {
    const annaNew = { ...anna, city: "Bonn" };
    expect(applyBeforeStates([annaNew, ben], [{ kind: "contact", id: "c1", before: anna, after: annaNew }])).toEqual([anna, ben]);

    const db = { ...start, contacts: [ben], groups: [chor, group("g2", { contactIds: ["c2"] })] };
    const cleaned = dropDanglingRefs(db);
    expect(cleaned.groups[0].contactIds).toEqual(["c2"]);
    expect(cleaned.groups[1]).toBe(db.groups[1]);
    expect(cleaned.events).toEqual([{ ...fest, attendees: [{ groupId: "g1" }] }]);
  });
});
