import { describe, expect, it } from "vitest";
import { contact, group } from "../../model/testing/records";
import { archiveNote, groupMembers } from "./groupMembers";
import { contactsByName } from "./nameOrder";

const contacts = [
  contact("zoe", { firstName: "Zoe", lastName: "Berg" }),
  contact("ann", { firstName: "Ann", lastName: "Bergen" }),
  contact("ida", { firstName: "Ida", lastName: "" }),
  contact("twin2", { firstName: "Eva", lastName: "Zett" }),
  contact("old", { firstName: "Olga", lastName: "Alt", archived: true }),
  contact("twin1", { firstName: "Eva", lastName: "Zett" }),
  contact("out1", { firstName: "A", lastName: "A" }),
  contact("out2", { firstName: "B", lastName: "B" }),
  contact("out3", { firstName: "C", lastName: "C" }),
  contact("out4", { firstName: "D", lastName: "D" }),
  contact("out5", { firstName: "E", lastName: "E" }),
  contact("out6", { firstName: "F", lastName: "F" }),
  contact("out7", { firstName: "G", lastName: "G" }),
  contact("out8", { firstName: "H", lastName: "H" }),
  contact("out9", { firstName: "I", lastName: "I" }),
  contact("out10", { firstName: "J", lastName: "J" }),
  contact("out11", { firstName: "K", lastName: "K" }),
  contact("out12", { firstName: "L", lastName: "L" }),
  contact("out13", { firstName: "M", lastName: "M" }),
];

describe("groupMembers", () => {
  // Small groups sort their own members; large ones read the sorting of all
  // contacts. Both must give one order: the joined key, then list order.
  it.each([
    ["a small group", ["twin1", "old", "twin2", "zoe"], ["zoe", "twin2", "twin1"]],
    ["a large group", ["twin1", "ida", "old", "twin2", "ann", "zoe", "out1"], ["out1", "ann", "zoe", "ida", "twin2", "twin1"]],
  ])("orders %s by last name joined to first name, ties in list order", (_, ids, expected) => {
    const { members, restingCount } = groupMembers(group("g", "G", ids), contacts, contactsByName(contacts));
    expect(members.map((c) => c.id)).toEqual(expected);
    expect(restingCount).toBe(1);
  });

  it("counts ids of vanished contacts nowhere", () => {
    expect(groupMembers(group("g", "G", ["gone", "ann"]), contacts, contactsByName(contacts)).members.map((c) => c.id)).toEqual(["ann"]);
  });

  it.each([
    [0, null],
    [1, "1 im Archiv, kommt beim Zurückholen wieder"],
    [3, "3 im Archiv, kommen beim Zurückholen wieder"],
  ])("writes the archive note for %i", (count, text) => {
    expect(archiveNote(count)).toBe(text);
  });
});
