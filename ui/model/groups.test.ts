import { describe, expect, it, vi } from "vitest";
import { activeContactIds, activeMemberCount, activeMembers, groupsBySize, renameGroup } from "./groups";
import { groupNamesOf } from "./merge";
import { contact, database, deepFreeze, event, group } from "./testing/records";

const now = "2025-06-01T08:00:00.000Z";

describe("active members", () => {
  const contacts = [contact("a"), contact("z", { archived: true }), contact("b")];
  const g = group("g", "G", ["z", "b", "gone", "a"]);

  it("leave out archived contacts and ids that name nobody", () => {
    const active = activeContactIds(contacts);
    expect([...active]).toEqual(["a", "b"]);
    expect(activeMembers(g, active)).toEqual(["b", "a"]);
    expect(activeMemberCount(g, active)).toBe(2);
  });
});

describe("groupsBySize", () => {
  it("orders by active members, then by German name, ties keeping their order", () => {
    const contacts = [contact("a"), contact("b"), contact("z", { archived: true })];
    const groups = [
      group("1", "Bühne", ["a"]),
      group("2", "Ärzte", ["b", "z"]),
      group("3", "Abend", ["a"]),
      group("4", "Zoo", ["a", "b"]),
      group("5", "Leer", ["z"]),
      group("6", "abend", ["b"]),
      group("7", "Abend", ["b"]),
    ];
    const sizes = groupsBySize(groups, contacts);
    expect(sizes.map((s) => [s.group.id, s.group.name, s.count])).toEqual([
      ["4", "Zoo", 2],
      ["6", "abend", 1],
      ["3", "Abend", 1],
      ["7", "Abend", 1],
      ["2", "Ärzte", 1],
      ["1", "Bühne", 1],
      ["5", "Leer", 0],
    ]);
    expect(sizes[0].group).toBe(groups[3]);
  });

  it("sorts with the one shared collator", () => {
    const makeCollator = vi.spyOn(Intl, "Collator");
    const localeCompare = vi.spyOn(String.prototype, "localeCompare");
    const groups = ["Ärzte", "Abend", "Bühne", "Zoo"].map((name, i) => group(String(i), name, ["a"]));
    groupsBySize(groups, [contact("a")]);
    groupNamesOf([contact("a")], groups);
    expect(makeCollator).not.toHaveBeenCalled();
    expect(localeCompare).not.toHaveBeenCalled();
  });

  it("counts only the contacts it is given", () => {
    const all = [contact("a"), contact("b")];
    const sizes = groupsBySize([group("g", "G", ["a", "b"])], all.slice(0, 1));
    expect(sizes[0].count).toBe(1);
  });
});

describe("renameGroup", () => {
  const base = deepFreeze(
    database({
      contacts: [contact("p"), contact("q"), contact("r")],
      groups: [
        group("gA", "A", ["p", "q"], { color: "red", description: "erste", createdAt: "2020-01-01T00:00:00.000Z" }),
        group("gF", "Freunde", ["r"]),
        group("gb", "b", ["q", "r"]),
      ],
      events: [
        event("e1", [{ groupId: "gb" }, { contactId: "p" }, { groupId: "gA" }]),
        event("e2", [{ groupId: "gA" }]),
        event("e3", [{ groupId: "gb" }]),
      ],
    }),
  );

  it.each([
    ["an unknown group", "nope", "X"],
    ["a blank name", "gA", "   "],
    ["the exact current name", "gF", " Freunde "],
  ])("changes nothing for %s", (_name, id, name) => {
    const result = renameGroup(base, id, name, now);
    expect(result.db).toBe(base);
    expect(result.mergedFrom).toBeNull();
  });

  it("renames in place when no other group has the name, also for a change of case", () => {
    const { db, mergedFrom } = renameGroup(base, "gF", " freunde ", now);
    expect(mergedFrom).toBeNull();
    expect(db.groups[1]).toEqual({ ...base.groups[1], name: "freunde", updatedAt: now });
    expect(db.groups[0]).toBe(base.groups[0]);
    expect(db.groups[2]).toBe(base.groups[2]);
    expect(db.events).toBe(base.events);
    expect(db.contacts).toBe(base.contacts);
  });

  it("merges the group of the same name into the renamed one", () => {
    const { db, mergedFrom } = renameGroup(base, "gA", "B", now);
    expect(mergedFrom).toBe("b");
    expect(db.groups).toEqual([
      { ...base.groups[0], name: "B", contactIds: ["p", "q", "r"], updatedAt: now },
      base.groups[1],
    ]);
    expect(db.groups[1]).toBe(base.groups[1]);
    expect(db.events[0]).toEqual({ ...base.events[0], attendees: [{ groupId: "gA" }, { contactId: "p" }], updatedAt: now });
    expect(db.events[0].attendees[1]).toBe(base.events[0].attendees[1]);
    expect(db.events[1]).toBe(base.events[1]);
    expect(db.events[2]).toEqual({ ...base.events[2], attendees: [{ groupId: "gA" }], updatedAt: now });
    expect(db.contacts).toBe(base.contacts);
  });
});
