import { describe, expect, it } from "vitest";
import type { Contact } from "../../model";
import { contact } from "../../model/testing/records";
import { nameClusters, namesCompatible } from "./nameClusters";

function person(id: string, firstName: string, lastName: string): Contact {
  return contact(id, { firstName, lastName });
}

describe("namesCompatible", () => {
  it.each([
    ["Chris", "Meier", "Christian", "Meier", true],
    ["Christian", "Meier", "Chris", "Meier", true],
    ["", "Meier", "Anna", "Meier", true],
    ["Anna", "", "Anna", "Meier", true],
    ["Anna", "Meier", "Anne", "Meier", false],
    ["Jörg", "Müller", "jorg", "MULLER", true],
    ["A.", "Meier", "Anna", "Meier", true],
    ["Anna", "Meier", "Anna", "Meyer", false],
    ["Anna", "Meier", "Anna", "Meierhof", true],
    ["Иван", "Петров", "Anna", "Meier", true], // nothing left to compare
  ])("%s %s and %s %s → %s", (firstA, lastA, firstB, lastB, expected) => {
    expect(namesCompatible(new Map(), person("a", firstA, lastA), person("b", firstB, lastB))).toBe(expected);
  });
});

describe("nameClusters", () => {
  it("gives the clusters of two or more in the order they were opened", () => {
    const anne = person("anne", "Anne", "Meier");
    const anna = person("anna", "Anna", "Meier");
    const annaToo = person("anna2", "anna", "meier");
    const anneToo = person("anne2", "Anne", "");
    const solo = person("solo", "Bert", "Meier");
    const ids = (clusters: Contact[][]) => clusters.map((cluster) => cluster.map((c) => c.id));
    expect(ids(nameClusters(new Map(), [anne, anna, solo, annaToo, anneToo]))).toEqual([
      ["anne", "anne2"],
      ["anna", "anna2"],
    ]);
  });

  it("puts a contact into the earliest cluster that accepts it, so the order matters", () => {
    const chris = person("chris", "Chris", "Meier");
    const christian = person("christian", "Christian", "Meier");
    const christine = person("christine", "Christine", "Meier");
    const ids = (clusters: Contact[][]) => clusters.map((cluster) => cluster.map((c) => c.id));
    // Chris accepts both, but Christian and Christine do not accept each other.
    expect(ids(nameClusters(new Map(), [chris, christian, christine]))).toEqual([["chris", "christian"]]);
    expect(ids(nameClusters(new Map(), [christian, christine, chris]))).toEqual([["christian", "chris"]]);
  });

  it("gives nothing when no two names fit", () => {
    expect(nameClusters(new Map(), [person("a", "Anna", "Meier"), person("b", "Anne", "Meier")])).toEqual([]);
  });
});

describe("nameClusters over many names", () => {
  /** The clustering as defined: a contact is compared with every member. */
  function byEveryMember(contacts: Contact[]): Contact[][] {
    const memo = new Map();
    const clusters: Contact[][] = [];
    for (const c of contacts) {
      const home = clusters.find((cluster) => cluster.every((member) => namesCompatible(memo, c, member)));
      if (home === undefined) clusters.push([c]);
      else home.push(c);
    }
    return clusters.filter((cluster) => cluster.length >= 2);
  }

  // Short names from a tiny alphabet, so that empty parts, beginnings and
  // clashes all occur often.
  const parts = ["", "a", "ab", "abc", "abd", "b", "ba", "ac"];
  let state = 12345;
  const next = () => (state = (state * 1103515245 + 12345) % 2 ** 31) % parts.length;

  it.each([5, 20, 80, 300])("gives what comparing with every member gives, for %i contacts", (size) => {
    for (let round = 0; round < 20; round++) {
      const contacts = Array.from({ length: size }, (_, i) => person(`c${i}`, parts[next()], parts[next()]));
      expect(nameClusters(new Map(), contacts)).toEqual(byEveryMember(contacts));
    }
  });
});
