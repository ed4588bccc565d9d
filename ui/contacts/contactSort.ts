// The order of the list's columns over positions.

import { nameSortKey, type Contact } from "../model";
import { replacedInPlace } from "./contactList";
import type { SortDir, SortKey } from "./contactsView";
import { eachContactInSlices } from "./contactSlices";
import { prepareTextOrder, textOrder } from "./sortOrder";

// The name key is built once per contact record; records are never changed,
// only replaced.
const nameKeys = new WeakMap<Contact, string>();

export function contactSortKey(contact: Contact, key: SortKey): string {
  switch (key) {
    case "name": {
      let text = nameKeys.get(contact);
      if (text === undefined) {
        text = nameSortKey(contact);
        nameKeys.set(contact, text);
      }
      return text;
    }
    case "email":
      return contact.email ?? "";
    case "company":
      return contact.company ?? "";
  }
}

/** A sorted list with what it was sorted from. */
export interface SortedContacts {
  contacts: readonly Contact[];
  key: SortKey;
  dir: SortDir;
  keys: readonly string[];
  order: Int32Array;
}

/** The positions ordered by the key in German collation; empty keys last in
 * both directions; equal keys in stored order. The order of `previous` is
 * kept when the same contacts stand in the same places with the same keys,
 * as after a change that touched no sorted field (archiving, groups). */
export function sortContacts(contacts: readonly Contact[], key: SortKey, dir: SortDir, previous?: SortedContacts | null): SortedContacts {
  if (previous != null && previous.key === key && previous.dir === dir && sameKeysInPlace(previous, contacts)) {
    return { contacts, key, dir, keys: previous.keys, order: previous.order };
  }
  const keys = contacts.map((contact) => contactSortKey(contact, key));
  return { contacts, key, dir, keys, order: orderOf(key, dir, keys) };
}

/** Only the records that were replaced need their keys looked at. */
function sameKeysInPlace(previous: SortedContacts, contacts: readonly Contact[]): boolean {
  const replaced = replacedInPlace(previous.contacts, contacts);
  if (replaced === null) return false;
  for (const position of replaced) if (previous.keys[position] !== contactSortKey(contacts[position], previous.key)) return false;
  return true;
}

/** The ranks are whole numbers below twice the number of distinct keys, so
 * a counting sort orders the positions in one pass, stable by construction. */
function orderOf(key: SortKey, dir: SortDir, keys: readonly string[]): Int32Array {
  const { rankOf, size } = textOrder(key, keys);
  const empty = size;
  const ranks = new Int32Array(keys.length);
  for (let i = 0; i < keys.length; i++) {
    const text = keys[i];
    ranks[i] = text === "" ? empty : dir === "asc" ? rankOf.get(text)! : size - 1 - rankOf.get(text)!;
  }
  const starts = new Int32Array(size + 2);
  for (let i = 0; i < ranks.length; i++) starts[ranks[i] + 1]++;
  for (let rank = 1; rank < starts.length; rank++) starts[rank] += starts[rank - 1];
  const order = new Int32Array(keys.length);
  for (let i = 0; i < ranks.length; i++) order[starts[ranks[i]]++] = i;
  return order;
}

/** Puts the columns in order in the background, one after the other, so
 * that the first click on a header finds its order ready; with `refresh`,
 * also columns whose kept order lacks texts of these contacts. */
export function prepareSortOrders(contacts: readonly Contact[], refresh = false): () => void {
  const keys: SortKey[] = ["name", "email", "company"];
  let stop = () => {};
  let cancelled = false;
  const next = (index: number) => {
    if (cancelled || index >= keys.length) return;
    const key = keys[index];
    stop = prepareTextOrder(key, () => contacts.map((contact) => contactSortKey(contact, key)), 20_000, () => next(index + 1), refresh);
  };
  // The name keys of contacts that have none yet are made first, in
  // slices: the name column's texts are then read with look-ups only.
  stop = eachContactInSlices(contacts, (contact) => contactSortKey(contact, "name"), { done: () => next(0) });
  return () => {
    cancelled = true;
    stop();
  };
}
