import { describe, expect, it } from "vitest";
import type { Contact } from "../../model";
import { contact } from "../../model/testing/records";
import { dropKnownDistinct, duplicateCandidates } from "./candidates";
import type { DuplicateCandidate } from "./types";

function summary(candidates: DuplicateCandidate[]): [string, string, string[]][] {
  return candidates.map((candidate) => [candidate.key, candidate.reason, candidate.contacts.map((c) => c.id)]);
}

function person(id: string, firstName: string, lastName: string, fields: Partial<Contact> = {}): Contact {
  return contact(id, { firstName, lastName, ...fields });
}

describe("duplicateCandidates", () => {
  it("makes one e-mail candidate per name cluster under the address", () => {
    const contacts = [
      person("a", "Anna", "Meier", { email: "anna@example.de" }),
      person("b", "Anne", "Meier", { email: " ANNA@example.de" }),
      person("c", "A.", "Meier", { email: "anna@example.de" }),
      person("d", "Anne", "", { email: "anna@example.de" }),
    ];
    expect(summary(duplicateCandidates(contacts))).toEqual([
      ["email:anna@example.de|0", "email", ["a", "c"]],
      ["email:anna@example.de|1", "email", ["b", "d"]],
    ]);
  });

  it("needs compatible names besides a shared address or number", () => {
    const contacts = [
      person("a", "Anna", "Meier", { email: "x@example.de", phone: "0170 1234567" }),
      person("b", "Bert", "Huber", { email: "x@example.de", mobile: "+49 170 1234567" }),
    ];
    expect(duplicateCandidates(contacts)).toEqual([]);
  });

  it.each([
    ["phone and phone", { phone: "0170 1234567" }, { phone: "+49 170 1234567" }],
    ["phone and mobile", { phone: "0049 170 1234567" }, { mobile: "0170/1234567" }],
  ])("matches numbers by their key (%s)", (_, first: Partial<Contact>, second: Partial<Contact>) => {
    const contacts = [person("a", "Chris", "Meier", first), person("b", "Christian", "Meier", second)];
    expect(summary(duplicateCandidates(contacts))).toEqual([["phone:01701234567|0", "phone", ["a", "b"]]]);
  });

  it("counts a contact once when its phone and mobile give the same key", () => {
    const contacts = [
      person("a", "Anna", "Meier", { phone: "0170 1234567", mobile: "+49 170 1234567" }),
      person("b", "Anna", "Meier", { phone: "0170 1234567", mobile: "030 98765" }),
    ];
    expect(summary(duplicateCandidates(contacts))).toEqual([
      ["phone:01701234567|0", "phone", ["a", "b"]],
      ["name:meier|anna", "name", ["a", "b"]],
    ]);
  });

  it("keeps apart numbers that differ only by a written-out trunk zero", () => {
    const contacts = [
      person("a", "Anna", "Meier", { phone: "+49 (0)170 1234567" }),
      person("b", "Anna", "Mei", { phone: "0170 1234567" }),
    ];
    expect(duplicateCandidates(contacts)).toEqual([]);
  });

  it("never matches numbers too short for a key", () => {
    const contacts = [person("a", "Anna", "Meier", { phone: "112" }), person("b", "Anna", "Mei", { phone: "112" })];
    expect(duplicateCandidates(contacts)).toEqual([]);
  });

  it("matches equal normalised names with no other field, but never the empty name", () => {
    const contacts = [
      person("a", "Jörg", "Müller"),
      person("b", "Jorg", "Muller", { city: "Köln" }),
      person("c", "", ""),
      person("d", "—", "…"),
    ];
    expect(summary(duplicateCandidates(contacts))).toEqual([["name:muller|jorg", "name", ["a", "b"]]]);
  });

  it("puts larger candidates first and keeps e-mail, phone, name among equal sizes", () => {
    const contacts = [
      person("a", "Anna", "Meier", { phone: "030 11111" }),
      person("b", "Anna", "Meier", { phone: "030 11111", email: "b@x" }),
      person("c", "Anna", "Mei", { email: "b@x" }),
      person("d", "Bert", "Huber", { email: "d@x" }),
      person("e", "Bert", "Huber", { email: "d@x" }),
      person("f", "Bert", "Huber", { email: "d@x" }),
    ];
    expect(summary(duplicateCandidates(contacts))).toEqual([
      ["email:d@x|0", "email", ["d", "e", "f"]],
      ["name:huber|bert", "name", ["d", "e", "f"]],
      ["email:b@x|0", "email", ["b", "c"]],
      ["phone:03011111|0", "phone", ["a", "b"]],
      ["name:meier|anna", "name", ["a", "b"]],
    ]);
  });
});

describe("dropKnownDistinct", () => {
  const [a, b, c, draft] = ["a", "b", "c", "entwurf-0"].map((id) => person(id, "Anna", "Meier"));
  const candidate = (...contacts: Contact[]): DuplicateCandidate => ({ key: "name:meier|anna", reason: "name", contacts });

  it.each([
    ["no sets", [], [a, b], true],
    ["a pair declared distinct", [["a", "b"]], [a, b], false],
    ["the pair inside a larger set", [["a", "b", "c"]], [a, b], false],
    ["every pair, from several sets", [["a", "b"], ["a", "c"], ["b", "c"]], [a, b, c], false],
    ["one pair left open", [["a", "b"], ["a", "c"]], [a, b, c], true],
    ["a draft among them", [["a", "b"]], [a, b, draft], true],
    ["sets of other contacts", [["a", "x"], ["b", "y"]], [a, b], true],
  ])("with %s keeps the candidate: %s", (_, sets: string[][], contacts: Contact[], kept: boolean) => {
    expect(dropKnownDistinct([candidate(...contacts)], sets)).toHaveLength(kept ? 1 : 0);
  });
});
