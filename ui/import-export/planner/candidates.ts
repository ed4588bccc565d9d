// Finding the contacts that may be one person: the same e-mail address or
// phone number under compatible names, or the same normalised name.

import type { Contact, DistinctPersonSet } from "../../model";
import { emailKey, emptyNameKey, phoneKey, unmemoizedNameKey } from "./keys";
import { nameClusters } from "./nameClusters";
import type { DuplicateCandidate, DuplicateReason, NamePartsMemo } from "./types";

/** Key → the contacts under it. Most keys name one contact only, so a
 * single contact stands alone until a second one arrives; that saves an
 * array per key at 50,000 contacts. */
type KeyGroups = Map<string, Contact | Contact[]>;

function addTo(groups: KeyGroups, key: string, contact: Contact): void {
  const group = groups.get(key);
  if (group === undefined) groups.set(key, contact);
  else if (Array.isArray(group)) group.push(contact);
  else groups.set(key, [group, contact]);
}

/** One candidate per name cluster of the contacts under each shared key. */
function clusterCandidates(
  memo: NamePartsMemo,
  groups: KeyGroups,
  reason: DuplicateReason,
  into: DuplicateCandidate[],
): void {
  for (const [key, contacts] of groups) {
    if (!Array.isArray(contacts)) continue;
    nameClusters(memo, contacts).forEach((cluster, index) => {
      into.push({ key: `${reason}:${key}|${index}`, reason, contacts: cluster });
    });
  }
}

/** The candidates among the contacts, largest first; equal sizes keep the
 * order e-mail, phone, name, and within each the order of first appearance. */
export function duplicateCandidates(
  contacts: readonly Contact[],
  memo: NamePartsMemo = new Map(),
): DuplicateCandidate[] {
  const byEmail: KeyGroups = new Map();
  const byPhone: KeyGroups = new Map();
  const byName: KeyGroups = new Map();
  for (const contact of contacts) {
    const email = emailKey(contact);
    if (email !== undefined) addTo(byEmail, email, contact);
    const phone = phoneKey(contact.phone);
    const mobile = phoneKey(contact.mobile);
    if (phone !== undefined) addTo(byPhone, phone, contact);
    if (mobile !== undefined && mobile !== phone) addTo(byPhone, mobile, contact);
    // Without the memo: only the few contacts that share an address or a
    // number are clustered, and a memo entry for every contact costs more
    // than normalising those few names twice.
    const name = unmemoizedNameKey(contact);
    if (name !== emptyNameKey) addTo(byName, name, contact);
  }

  const candidates: DuplicateCandidate[] = [];
  clusterCandidates(memo, byEmail, "email", candidates);
  clusterCandidates(memo, byPhone, "phone", candidates);
  for (const [key, named] of byName) {
    if (Array.isArray(named)) candidates.push({ key: `name:${key}`, reason: "name", contacts: named });
  }
  // Array sorting is stable, which keeps the order among equal sizes.
  return candidates.sort((a, b) => b.contacts.length - a.contacts.length);
}

/** Contact id → the numbers of the distinct-person sets that hold it. */
function setsById(sets: readonly DistinctPersonSet[]): Map<string, Set<number>> {
  const byId = new Map<string, Set<number>>();
  sets.forEach((set, index) => {
    for (const id of set) {
      const holding = byId.get(id);
      if (holding === undefined) byId.set(id, new Set([index]));
      else holding.add(index);
    }
  });
  return byId;
}

function shareAny(a: Set<number>, b: Set<number>): boolean {
  const [small, large] = a.size <= b.size ? [a, b] : [b, a];
  for (const index of small) if (large.has(index)) return true;
  return false;
}

/** Two ids form a known pair when one distinct-person set holds both. */
function everyPairKnown(contacts: readonly Contact[], byId: Map<string, Set<number>>): boolean {
  const holdings: Set<number>[] = [];
  for (const contact of contacts) {
    const holding = byId.get(contact.id);
    // Drafts are never in a set, so a candidate with one always stays.
    if (holding === undefined) return false;
    holdings.push(holding);
  }
  for (let i = 0; i < holdings.length; i++) {
    for (let j = i + 1; j < holdings.length; j++) {
      if (!shareAny(holdings[i], holdings[j])) return false;
    }
  }
  return true;
}

// The sets change rarely; an import plans against the same ones each time.
const knownTests = new WeakMap<readonly DistinctPersonSet[], (contacts: readonly Contact[]) => boolean>();

/** Whether the user has declared the contacts different people, pair by
 * pair; never so without sets. */
export function knownDistinctTest(sets: readonly DistinctPersonSet[]): (contacts: readonly Contact[]) => boolean {
  if (sets.length === 0) return () => false;
  let test = knownTests.get(sets);
  if (test === undefined) {
    const byId = setsById(sets);
    test = (contacts) => everyPairKnown(contacts, byId);
    knownTests.set(sets, test);
  }
  return test;
}

/** The candidates without those whose contacts the user has all declared
 * different people, pair by pair. */
export function dropKnownDistinct(
  candidates: readonly DuplicateCandidate[],
  sets: readonly DistinctPersonSet[],
): DuplicateCandidate[] {
  const known = knownDistinctTest(sets);
  return candidates.filter((candidate) => !known(candidate.contacts));
}
