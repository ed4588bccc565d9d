import type { Contact, DistinctPersonSet, ImportDraft } from "../../../model";
import { contact } from "../../../model/testing/records";
import { draft } from "./drafts";

// Small address books and drafts drawn from a few names, addresses and
// numbers, so that they match each other in every way the planner knows:
// shared keys, compatible and clashing names, stored duplicates, sets of
// distinct persons. The same seed gives the same book.

export type Random = () => number;

export function seeded(seed: number): Random {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const pick = <T>(random: Random, list: readonly T[]): T => list[Math.floor(random() * list.length)];

const firstNames = ["Anna", "Anne", "A.", "Chris", "Christian", "Jörg", "Jorg", ""];
const lastNames = ["Meier", "Meier-Lang", "Müller", "Muller", "Huber", ""];
const emails = ["a@x.de", " A@x.de", "b@x.de", "c@x.de", undefined, undefined, undefined];
const phones = ["030 12345", "+49 30 12345", "0170 1234567", "0049 170 1234567", "112", undefined, undefined, undefined];
const cities = ["Bonn", "Köln", "bonn ", undefined, undefined];

function fields(random: Random): Partial<Contact> {
  const drawn: Partial<Contact> = {
    firstName: pick(random, firstNames),
    lastName: pick(random, lastNames),
    email: pick(random, emails),
    phone: pick(random, phones),
    mobile: pick(random, phones),
    city: pick(random, cities),
  };
  for (const [field, value] of Object.entries(drawn)) if (value === undefined) delete drawn[field as keyof Contact];
  return drawn;
}

export function randomContact(random: Random, id: string): Contact {
  return contact(id, fields(random));
}

export function randomBook(random: Random, size: number, prefix = "s"): Contact[] {
  return Array.from({ length: size }, (_, i) => randomContact(random, `${prefix}${i}`));
}

/** Drafts with a name each; with `noted`, each also brings a note of its
 * own, so that no stored contact holds it already and every fill-in adds
 * something. */
export function randomDrafts(random: Random, count: number, noted: boolean): ImportDraft[] {
  return Array.from({ length: count }, (_, i) => {
    const { firstName, lastName, ...rest } = fields(random);
    const named = firstName === "" && lastName === "" ? { firstName: "Anna", lastName } : { firstName, lastName };
    return draft({ ...named, ...rest, ...(noted ? { notes: `Zeile ${i}` } : {}) }, random() < 0.3 ? ["Chor"] : []);
  });
}

export function randomDistinctSets(random: Random, stored: readonly Contact[]): DistinctPersonSet[] {
  const sets: DistinctPersonSet[] = [];
  for (let i = 0; stored.length >= 2 && i < 3; i++) {
    if (random() < 0.5) continue;
    const a = pick(random, stored).id;
    const b = pick(random, stored).id;
    if (a !== b) sets.push([a, b].sort());
  }
  return sets;
}
