import { describe, expect, it } from "vitest";
import type { Contact } from "../../model";
import { contact } from "../../model/testing/records";
import { StoredContactsIndex, contactKeys, eachKey } from "./storedIndex";
import { randomBook, randomContact, seeded, type Random } from "./testing/randomBooks";
import type { DuplicateReason } from "./types";

/** Every key with its contacts in list order, worked out from scratch. */
function groupedFromScratch(contacts: readonly Contact[]): Map<string, string[]> {
  const groups = new Map<string, string[]>();
  for (const contact of contacts) {
    eachKey(contactKeys(contact), (reason, key) => {
      const name = `${reason}:${key}`;
      groups.set(name, [...(groups.get(name) ?? []), contact.id]);
    });
  }
  return groups;
}

function groupedByIndex(index: StoredContactsIndex, contacts: readonly Contact[]): Map<string, string[]> {
  const groups = new Map<string, string[]>();
  for (const name of groupedFromScratch(contacts).keys()) {
    const [reason, ...key] = name.split(":");
    groups.set(name, (index.under(reason as DuplicateReason, key.join(":")) ?? []).map((c) => c.id));
  }
  return groups;
}

type Change = (random: Random, list: Contact[], serial: number) => Contact[];

const changes: [string, Change][] = [
  [
    "edit in place",
    (random, list) => {
      const at = Math.floor(random() * list.length);
      return list.map((c, i) => (i === at ? randomContact(random, c.id) : c));
    },
  ],
  ["append", (random, list, serial) => list.concat(randomContact(random, `n${serial}`), randomContact(random, `m${serial}`))],
  ["remove", (random, list) => list.filter((_, i) => i !== Math.floor(random() * list.length))],
  [
    "insert in the middle",
    (random, list, serial) => {
      const at = Math.floor(random() * list.length);
      return [...list.slice(0, at), randomContact(random, `i${serial}`), randomContact(random, `j${serial}`), ...list.slice(at)];
    },
  ],
  ["reverse", (_, list) => [...list].reverse()],
  ["replace everything", (random, _, serial) => randomBook(random, 6, `r${serial}-`)],
];

describe("StoredContactsIndex", () => {
  it("keeps every key's contacts in list order through any sequence of changes", () => {
    const random = seeded(11);
    const index = new StoredContactsIndex();
    let list = randomBook(random, 12);
    for (let step = 0; step < 300; step++) {
      index.sync(list);
      expect(index.contacts).toBe(list);
      expect(groupedByIndex(index, list)).toEqual(groupedFromScratch(list));
      const positions = list.map((c) => index.positionOf(c)!);
      expect(positions.every((p, i) => i === 0 || p > positions[i - 1])).toBe(true);
      expect(index.endPosition).toBeGreaterThan(positions[positions.length - 1] ?? -1);
      const [, change] = changes[Math.floor(random() * changes.length)];
      list = change(random, list, step);
    }
  }, 30_000);

  it("takes the same changes as splices", () => {
    const index = new StoredContactsIndex();
    const [a, b, c, d] = ["a", "b", "c", "entwurf-0"].map((id) => contact(id, { firstName: "Anna", lastName: "Meier", email: `${id}@x` }));
    index.splice(0, 0, [a, b]);
    index.splice(2, 0, [c]);
    expect(index.hasTemporaryId("entwurf-0")).toBe(false);
    index.splice(1, 1, [d, b]);
    expect(index.contacts).toEqual([a, d, b, c]);
    expect(index.hasTemporaryId("entwurf-0")).toBe(true);
    expect(index.under("name", "meier|anna")).toEqual([a, d, b, c]);
    expect(index.under("email", "b@x")).toEqual([b]);
    index.splice(0, 4, []);
    expect(index.under("name", "meier|anna")).toBeUndefined();
    expect(index.hasTemporaryId("entwurf-0")).toBe(false);
  });
});
