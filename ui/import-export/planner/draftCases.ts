// The cases that hold a draft, found from the drafts' own keys: the
// candidates of those keys, and every candidate that shares a contact with
// one already found. The rest of the address book is never grouped; since
// cases that hold no draft are dropped anyway, the result is the same.

import type { Contact, DistinctPersonSet } from "../../model";
import { knownDistinctTest } from "./candidates";
import { nameClusters } from "./nameClusters";
import { contactKeys, eachKey, keysFor, type ContactKeys, type StoredContactsIndex } from "./storedIndex";
import type { DuplicateCandidate, DuplicateReason, NamePartsMemo } from "./types";
import { unionCandidates } from "./unionCandidates";

const reasonOrder: Record<DuplicateReason, number> = { email: 0, phone: 1, name: 2 };

/** A candidate with what its place in the full candidate list depends on. */
interface Placed extends DuplicateCandidate {
  /** Where its key first appears: the position of the first contact under
   * it, and whether that contact has it as phone (0) or mobile (1). */
  first: number;
  slot: number;
  /** Its name cluster's number under the key. */
  cluster: number;
}

/** The order of the full list: larger first; then e-mail, phone, name; then
 * by first appearance of the key; then by cluster. */
function byListOrder(a: Placed, b: Placed): number {
  return (
    b.contacts.length - a.contacts.length ||
    reasonOrder[a.reason] - reasonOrder[b.reason] ||
    a.first - b.first ||
    a.slot - b.slot ||
    a.cluster - b.cluster
  );
}

const noCandidates: ReadonlyMap<Contact, Placed> = new Map();
const noContacts: readonly Contact[] = [];

type Lists = Record<DuplicateReason, Map<string, Contact[]>>;

const emptyLists = (): Lists => ({ email: new Map(), phone: new Map(), name: new Map() });

/** The cases of the drafts' temporary contacts among the indexed stored
 * ones, as `unionCandidates` of all candidates would give them, in the same
 * order, with the cases of stored contacts alone left out. */
export function draftCases(
  index: StoredContactsIndex,
  temps: readonly Contact[],
  distinctPersons: readonly DistinctPersonSet[],
): DuplicateCandidate[] {
  const memo: NamePartsMemo = new Map();
  const knownDistinct = knownDistinctTest(distinctPersons);
  // The drafts' keys are needed once, and are not kept with the records.
  const tempNumbers = new Map<Contact, number>();
  const tempKeys: ContactKeys[] = [];
  const tempLists = emptyLists();
  temps.forEach((temp, i) => {
    tempNumbers.set(temp, i);
    const keys = keysFor(temp);
    tempKeys.push(keys);
    eachKey(keys, (reason, key) => {
      const lists = tempLists[reason];
      const list = lists.get(key);
      if (list === undefined) lists.set(key, [temp]);
      else list.push(temp);
    });
  });
  const keysOf = (contact: Contact): ContactKeys => {
    const number = tempNumbers.get(contact);
    return number === undefined ? contactKeys(contact) : tempKeys[number];
  };
  const end = index.endPosition;
  const positionOf = (contact: Contact): number => index.positionOf(contact) ?? end + tempNumbers.get(contact)!;

  // Key → the candidate of each contact under it, once worked out.
  const evaluated: Record<DuplicateReason, Map<string, ReadonlyMap<Contact, Placed>>> = {
    email: new Map(),
    phone: new Map(),
    name: new Map(),
  };
  const candidatesUnder = (reason: DuplicateReason, key: string): ReadonlyMap<Contact, Placed> => {
    const stored = index.under(reason, key) ?? noContacts;
    const fresh = tempLists[reason].get(key) ?? noContacts;
    // Most keys name one contact only.
    if (stored.length + fresh.length < 2) return noCandidates;
    const known = evaluated[reason].get(key);
    if (known !== undefined) return known;
    const members = stored.concat(fresh);
    const found = new Map<Contact, Placed>();
    evaluated[reason].set(key, found);
    const first = positionOf(members[0]);
    const slot = reason === "phone" && keysOf(members[0]).phone !== key ? 1 : 0;
    const clusters = reason === "name" ? [members] : nameClusters(memo, members);
    clusters.forEach((contacts, cluster) => {
      if (knownDistinct(contacts)) return;
      const candidateKey = reason === "name" ? `name:${key}` : `${reason}:${key}|${cluster}`;
      const candidate: Placed = { key: candidateKey, reason, contacts, first, slot, cluster };
      for (const contact of contacts) found.set(contact, candidate);
    });
    return found;
  };

  // From the drafts outwards, through every candidate that a contact
  // reached so far belongs to.
  const reached = new Set<Contact>();
  const found = new Set<Placed>();
  const waiting: Contact[] = [...temps];
  while (waiting.length > 0) {
    const contact = waiting.pop()!;
    if (reached.has(contact)) continue;
    reached.add(contact);
    eachKey(keysOf(contact), (reason, key) => {
      const candidate = candidatesUnder(reason, key).get(contact);
      if (candidate === undefined || found.has(candidate)) return;
      found.add(candidate);
      for (const member of candidate.contacts) if (!reached.has(member)) waiting.push(member);
    });
  }

  const ordered = [...found].sort(byListOrder);
  return unionCandidates(ordered).filter((found) => found.contacts.some((contact) => tempNumbers.has(contact)));
}
