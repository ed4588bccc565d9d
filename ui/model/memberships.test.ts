import { describe, expect, it } from "vitest";
import { colorForName } from "./colors";
import { addToGroupsByName, setGroupMemberships } from "./memberships";
import { contact, database, deepFreeze, event, group, stamp } from "./testing/records";

const now = "2025-06-01T08:00:00.000Z";

function namesAndMembers(db: ReturnType<typeof database>): [string, string[]][] {
  return db.groups.map((g) => [g.name, g.contactIds]);
}

describe("setGroupMemberships", () => {
  const base = deepFreeze(
    database({
      contacts: [contact("c"), contact("d"), contact("x")],
      groups: [group("gA", "A", ["x", "c"]), group("gB", "B", ["c"]), group("gF", "Familie", ["d"])],
      events: [event("e")],
    }),
  );

  it("returns the very database when there is nothing to assign", () => {
    expect(setGroupMemberships(base, [], now)).toBe(base);
  });

  it("puts a contact in exactly the named groups and touches nobody else", () => {
    const db = setGroupMemberships(base, [{ contactId: "c", names: [" b ", "C", ""] }], now);
    expect(namesAndMembers(db)).toEqual([
      ["A", ["x"]],
      ["B", ["c"]],
      ["Familie", ["d"]],
      ["C", ["c"]],
    ]);
    expect(db.groups[0]).toMatchObject({ id: "gA", updatedAt: now });
    expect(db.groups[1]).toBe(base.groups[1]);
    expect(db.groups[2]).toBe(base.groups[2]);
    expect(db.contacts).toBe(base.contacts);
    expect(db.events).toBe(base.events);
    expect(db.groups[3]).toEqual({
      id: db.groups[3].id,
      name: "C",
      color: colorForName("C"),
      contactIds: ["c"],
      createdAt: now,
      updatedAt: now,
    });
  });

  it("takes a contact out of every group when it names none", () => {
    const db = setGroupMemberships(base, [{ contactId: "c", names: ["  "] }], now);
    expect(namesAndMembers(db)).toEqual([["A", ["x"]], ["B", []], ["Familie", ["d"]]]);
  });

  it("returns the very database when everyone is where they are to be", () => {
    const db = setGroupMemberships(base, [{ contactId: "c", names: ["a", "B"] }, { contactId: "d", names: ["FAMILIE"] }], now);
    expect(db).toBe(base);
  });

  it("makes one group per name in any letter case, spelled as first met", () => {
    const db = setGroupMemberships(
      base,
      [
        { contactId: "c", names: ["Team"] },
        { contactId: "d", names: ["TEAM", "team"] },
      ],
      now,
    );
    expect(namesAndMembers(db).slice(3)).toEqual([["Team", ["c", "d"]]]);
  });

  it("adds a contact listed in two assignments once", () => {
    const db = setGroupMemberships(
      base,
      [
        { contactId: "d", names: ["A", "Neu"] },
        { contactId: "d", names: ["a", "neu", "Familie"] },
      ],
      now,
    );
    expect(namesAndMembers(db)).toEqual([
      ["A", ["x", "c", "d"]],
      ["B", ["c"]],
      ["Familie", ["d"]],
      ["Neu", ["d"]],
    ]);
    expect(db.groups[2]).toBe(base.groups[2]);
  });

  it("lets an add-only assignment join groups without leaving any", () => {
    const db = setGroupMemberships(base, [{ contactId: "c", names: ["Kunden", "b"], addOnly: true }], now);
    expect(namesAndMembers(db)).toEqual([
      ["A", ["x", "c"]],
      ["B", ["c"]],
      ["Familie", ["d"]],
      ["Kunden", ["c"]],
    ]);
    expect(db.groups.slice(0, 3).every((g, i) => g === base.groups[i])).toBe(true);
  });

  it("keeps an enriched contact in Familie and Verein when the import adds Kunden", () => {
    const before = deepFreeze(
      database({
        contacts: [contact("old"), contact("new")],
        groups: [group("f", "Familie", ["old"]), group("v", "Verein", ["old"]), group("k", "Kunden", [])],
      }),
    );
    // The import's one pass: new contacts get exactly their groups, enriched
    // ones only join theirs.
    const db = setGroupMemberships(
      before,
      [
        { contactId: "new", names: ["Presse"] },
        { contactId: "old", names: ["kunden", "PRESSE"], addOnly: true },
      ],
      now,
    );
    expect(namesAndMembers(db)).toEqual([
      ["Familie", ["old"]],
      ["Verein", ["old"]],
      ["Kunden", ["old"]],
      ["Presse", ["new", "old"]],
    ]);
    expect(db.groups[0]).toBe(before.groups[0]);
    expect(db.groups[1]).toBe(before.groups[1]);
  });
});

describe("addToGroupsByName", () => {
  const base = deepFreeze(
    database({
      contacts: [contact("a"), contact("b"), contact("c")],
      groups: [group("g1", "Team", ["b"]), group("g2", "Chor", ["a"])],
    }),
  );

  it.each([
    ["no names", ["a"], [" ", ""]],
    ["no contacts", [], ["Team"]],
    ["only members already", ["b", "b"], ["team", "TEAM"]],
  ])("returns the very database with %s", (_name, ids, names) => {
    expect(addToGroupsByName(base, ids, names, now)).toBe(base);
  });

  it("appends the new members in the given order, each once, and takes nobody out", () => {
    const db = addToGroupsByName(base, ["c", "b", "a", "c"], ["TEAM"], now);
    expect(namesAndMembers(db)).toEqual([
      ["Team", ["b", "c", "a"]],
      ["Chor", ["a"]],
    ]);
    expect(db.groups[0].updatedAt).toBe(now);
    expect(db.groups[1]).toBe(base.groups[1]);
    expect(db.contacts).toBe(base.contacts);
  });

  it("makes missing groups in the order of first mention, spelled as typed last", () => {
    const db = addToGroupsByName(base, ["a", "a", "c"], ["neu", "Alt", " Neu ", "chor"], now);
    expect(namesAndMembers(db)).toEqual([
      ["Team", ["b"]],
      ["Chor", ["a", "c"]],
      ["Neu", ["a", "c"]],
      ["Alt", ["a", "c"]],
    ]);
    expect(db.groups[0]).toBe(base.groups[0]);
    expect(db.groups[2]).toMatchObject({ color: colorForName("Neu"), createdAt: now, updatedAt: now });
    expect(db.groups[2]).not.toHaveProperty("description");
    expect(db.groups[1].createdAt).toBe(stamp);
  });
});
