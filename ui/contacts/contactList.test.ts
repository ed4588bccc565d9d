import { describe, expect, it } from "vitest";
import { groupsBySize, repairDatabase, repairedIndexOf, type Contact, type Group } from "../model";
import { contact, database, group } from "../model/testing/records";
import {
  contactPositions,
  contactsAt,
  existingActiveGroups,
  groupSizes,
  groupsByContact,
  memberPositions,
  resultPositions,
} from "./contactList";

const ids = (contacts: readonly Contact[]) => contacts.map((c) => c.id);

/** The whole result in stored order. */
function filterByGroups(contacts: readonly Contact[], groups: readonly Group[], active: readonly string[]): Contact[] {
  const members = memberPositions(groups, contactPositions(contacts));
  const stored = Int32Array.from(contacts, (_, i) => i);
  const mask = new Uint8Array(contacts.length).fill(1);
  return contactsAt(contacts, resultPositions(contactPositions(contacts), stored, mask, existingActiveGroups(groups, new Set(active)), members));
}

describe("the group filter", () => {
  const contacts = [
    contact("both"),
    contact("onlyA"),
    contact("archivedBoth", { archived: true }),
    contact("onlyB"),
  ];
  const groups = [group("a", "A", ["both", "onlyA", "archivedBoth"]), group("b", "B", ["onlyB", "archivedBoth", "both"])];

  it.each([
    { active: [], kept: ["both", "onlyA", "archivedBoth", "onlyB"] },
    { active: ["a"], kept: ["both", "onlyA"] },
    { active: ["a", "b"], kept: ["both"] },
    { active: ["b", "gone"], kept: ["both", "onlyB"] },
    // Only ids of groups that have gone: no filter at all.
    { active: ["gone"], kept: ["both", "onlyA", "archivedBoth", "onlyB"] },
  ])("active $active keeps $kept", ({ active, kept }) => {
    expect(ids(filterByGroups(contacts, groups, active))).toEqual(kept);
  });
});

describe("groupsByContact", () => {
  it("lists each contact's groups in the order of the groups", () => {
    const index = groupsByContact([group("g1", "Eins", ["a", "b"]), group("g2", "Zwei", ["b"])]);
    expect(index.get("a")?.map((g) => g.id)).toEqual(["g1"]);
    expect(index.get("b")?.map((g) => g.id)).toEqual(["g1", "g2"]);
    expect(index.has("c")).toBe(false);
  });
});

describe("memberPositions", () => {
  it("after a change of some groups gives what working out every group anew gives", () => {
    const contacts = [contact("a"), contact("b"), contact("c"), contact("d")];
    const positions = contactPositions(contacts);
    const before = [group("g1", "Eins", ["a", "c"]), group("g2", "Zwei", ["b"]), group("g3", "Drei", ["d", "gone"])];
    const previous = memberPositions(before, positions);
    // g1 gains a member, g2 stays the same record, g3 leaves, g4 is new.
    const after = [{ ...before[0], contactIds: ["a", "c", "d"] }, before[1], group("g4", "Vier", ["c", "b"])];
    const members = memberPositions(after, positions, previous);
    expect(members).toEqual(memberPositions(after, positions));
    expect([...members.keys()]).toEqual(after);
    expect(members.get(after[1])).toBe(previous.get(before[1]));
  });
});

describe("groupSizes", () => {
  it("gives what groupsBySize gives for the searched contacts", () => {
    const contacts = [contact("a"), contact("b"), contact("old", { archived: true }), contact("c")];
    const groups = [group("g1", "Beta", ["a", "old", "gone"]), group("g2", "alpha", ["a", "b"]), group("g3", "Ähre", ["b", "c"]), group("g4", "Leer")];
    const mask = Uint8Array.from([1, 1, 1, 0]);
    const searched = contacts.filter((_, i) => mask[i] === 1);
    const members = memberPositions(groups, contactPositions(contacts));
    expect(groupSizes(contactPositions(contacts), groups, mask, members)).toEqual(groupsBySize(groups, searched));
  });
});

describe("contactPositions", () => {
  const contacts = [contact("a"), contact("b", { archived: true }), contact("c")];
  const first = contactPositions(contacts);

  it("keeps the id index when the ids stand in the same places", () => {
    const changed = contacts.map((c) => (c.id === "c" ? { ...c, archived: true } : c));
    const next = contactPositions(changed, first);
    expect(next.positionOf).toBe(first.positionOf);
    expect([...next.active]).toEqual([1, 0, 0]);
  });

  it.each([
    ["moved", [contacts[2], contacts[0], contacts[1]], ["c", "a", "b"]],
    ["removed", [contacts[0], contacts[2]], ["a", "c"]],
    ["replaced", [contacts[0], contacts[1], contact("d")], ["a", "b", "d"]],
  ])("builds a new index when a contact was %s", (_, changed, order) => {
    const next = contactPositions(changed, first);
    expect(next.positionOf).not.toBe(first.positionOf);
    expect([...next.positionOf]).toEqual(order.map((id, i) => [id, i]));
  });
});

describe("positions and members of a repaired file", () => {
  const kept = [contact("a"), contact("b"), contact("c")];
  const teams = [group("g1", "Eins", ["c", "a"]), group("g2", "Zwei", ["b"])];
  it.each([
    ["every record kept", database({ contacts: kept, groups: teams }), true],
    ["a contact dropped", database({ contacts: [kept[0], { ...kept[1], firstName: "" }, kept[2]], groups: teams }), false],
    ["a repeated id", database({ contacts: [kept[0], kept[1], { ...kept[2], id: "a" }], groups: teams }), true],
    ["members repeated, padded or gone", database({ contacts: kept, groups: [group("g1", "Eins", ["c", " a", "c", "weg", "b"])] }), true],
    ["tags that join a group", database({ contacts: [kept[0], { ...kept[1], tags: ["Eins"] } as Contact, kept[2]], groups: teams }), false],
  ])("are what looking up every id gives: %s", (_case, file, indexed) => {
    const { db } = repairDatabase(JSON.parse(JSON.stringify(file)));
    expect(repairedIndexOf(db.contacts) !== undefined).toBe(indexed);
    const positions = contactPositions(db.contacts);
    // A copy of the list is no repaired one: every id is looked up.
    const looked = contactPositions([...db.contacts]);
    expect([...positions.positionOf]).toEqual([...looked.positionOf]);
    const members = (found: Map<Group, Int32Array>) => [...found].map(([g, at]) => [g.id, [...at]]);
    expect(members(memberPositions(db.groups, positions))).toEqual(members(memberPositions(db.groups, looked)));
  });
});
