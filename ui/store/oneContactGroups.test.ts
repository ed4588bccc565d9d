import { describe, expect, it } from "vitest";
import { setGroupMemberships, type Database } from "../model";
import { contact, database, deepFreeze, group } from "../model/testing/records";
import { setGroupsOfContact } from "./oneContactGroups";

const now = "2026-05-04T10:00:00.000Z";
const book = deepFreeze(
  database({
    contacts: [contact("a"), contact("b")],
    groups: [
      group("1", "Chor", ["a", "b"]),
      group("2", "Team", ["b"]),
      group("3", "team", []),
      group("4", "Rest", ["b", "a"]),
      group("5", "Leer", []),
    ],
  }),
);

/** Groups without their ids, which new groups draw at random. */
const shape = (db: Database) => db.groups.map((g) => [g.name, g.contactIds, g.updatedAt, g.color]);

describe("setGroupsOfContact", () => {
  it.each<[string, string, string[]]>([
    ["joins named groups in any letter case, every one of that name", "a", ["TEAM", "chor"]],
    ["leaves the groups not named", "a", []],
    ["creates missing groups as first spelled, in order", "b", ["Neu", "  ", "neu", "Alt", "Rest"]],
    ["changes nothing when the groups are right", "b", ["Chor", "team", "Rest"]],
  ])("%s, as the general pass does", (_, id, names) => {
    const one = setGroupsOfContact(book, id, names, now);
    const general = setGroupMemberships(book, [{ contactId: id, names }], now);
    expect(shape(one)).toEqual(shape(general));
    one.groups.forEach((g, i) => {
      if (i < book.groups.length && general.groups[i] === book.groups[i]) expect(g).toBe(book.groups[i]);
    });
    if (general === book) expect(one).toBe(book);
  });

  it("for a new contact looks only at the named groups", () => {
    const withNew = deepFreeze({ ...book, contacts: [...book.contacts, contact("n")] });
    const db = setGroupsOfContact(withNew, "n", ["Leer", "Neu"], now, true);
    expect(shape(db).map(([name, ids]) => [name, ids])).toEqual([
      ["Chor", ["a", "b"]],
      ["Team", ["b"]],
      ["team", []],
      ["Rest", ["b", "a"]],
      ["Leer", ["n"]],
      ["Neu", ["n"]],
    ]);
  });
});
