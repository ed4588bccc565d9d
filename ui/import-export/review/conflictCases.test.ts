import { describe, expect, it } from "vitest";
import { contact } from "../../model/testing/records";
import { draft } from "../planner/testing/drafts";
import { nextConflictIndex, personsOfConflict } from "./conflictCases";
import { conflictOf } from "./testing/conflicts";

const anna = contact("anna", { firstName: "Anna", email: "anna@x.de" });
const ben = contact("ben", { firstName: "Ben", email: "ben@x.de" });

describe("nextConflictIndex", () => {
  const queue = [
    conflictOf("c0", [anna], [draft({ firstName: "Anna" })], 0),
    conflictOf("c1", [ben], [draft({ firstName: "Ben" })], 1),
    conflictOf("c2", [], [draft({ firstName: "Cem" }), draft({ firstName: "Cem", city: "X" })], 2),
    conflictOf("c3", [anna, ben], [draft({ firstName: "Dora" })], 4),
  ];

  it.each([
    { name: "the next case when its stored contact exists", stored: [anna, ben], from: 0, next: 1 },
    { name: "past a case whose only stored contact is gone", stored: [anna], from: 0, next: 2 },
    { name: "a case of drafts alone needs no stored contact", stored: [], from: 1, next: 2 },
    { name: "one remaining stored contact and a draft are enough", stored: [ben], from: 2, next: 3 },
    { name: "the queue's length when nothing follows", stored: [], from: 2, next: 4 },
    { name: "the queue's length after the last case", stored: [anna, ben], from: 3, next: 4 },
  ])("gives $name", ({ stored, from, next }) => {
    expect(nextConflictIndex(queue, from, stored)).toBe(next);
  });
});

describe("personsOfConflict", () => {
  it("takes stored contacts as they are now, keeps drafts as planned and leaves out the deleted", () => {
    const conflict = conflictOf("c", [anna, ben], [draft({ firstName: "Anna", city: "Köln" })]);
    const annaNow = { ...anna, phone: "0170 1" };
    const persons = personsOfConflict(conflict, [contact("other"), annaNow]);
    expect(persons).toEqual([annaNow, conflict.contacts[2]]);
  });
});
