// The order of the list's columns over positions.

import { compareGerman, nameSortKey, runNow, type Contact, type Steps } from "../model";
import { replacedInPlaceSteps } from "./contactList";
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
  /** Set when only this many positions at the head of `order` stand in
   * their places, the others following in stored order. */
  head?: number;
}

/** The positions ordered by the key in German collation; empty keys last in
 * both directions; equal keys in stored order. The order of `previous` is
 * kept when the same contacts stand in the same places with the same keys,
 * as after a change that touched no sorted field (archiving, groups). */
export function sortContacts(contacts: readonly Contact[], key: SortKey, dir: SortDir, previous?: SortedContacts | null): SortedContacts {
  return runNow(sortContactsSteps(contacts, key, dir, previous));
}

/** `sortContacts`, yielding every few thousand contacts; `known`, the
 * contacts' keys of the column when the caller has them already; with
 * `headOnly`, an order not kept from `previous` has only that many
 * positions at its head put in place (`sortedHeadSteps`). */
export function* sortContactsSteps(
  contacts: readonly Contact[],
  key: SortKey,
  dir: SortDir,
  previous?: SortedContacts | null,
  known?: readonly string[],
  headOnly?: number,
): Steps<SortedContacts> {
  if (previous != null && previous.key === key && previous.dir === dir && (yield* sameKeysInPlaceSteps(previous, contacts))) {
    return { contacts, key, dir, keys: previous.keys, order: previous.order, head: previous.head };
  }
  const keys = known ?? (yield* sortKeysSteps(contacts, key));
  if (headOnly !== undefined) return yield* sortedHeadSteps(contacts, key, dir, keys, headOnly);
  return { contacts, key, dir, keys, order: yield* orderSteps(key, dir, keys) };
}

const contactsPerStep = 2000;

/** Each contact's key of the column, a few thousand between two yields;
 * the name keys stay with their records. */
export function* sortKeysSteps(contacts: readonly Contact[], key: SortKey): Steps<string[]> {
  const keys: string[] = new Array(contacts.length);
  for (let i = 0; i < contacts.length; i++) {
    keys[i] = contactSortKey(contacts[i], key);
    if (i % contactsPerStep === contactsPerStep - 1) yield;
  }
  return keys;
}

/** The order's head only: its first `count` positions as `sortContacts`
 * puts them, the other positions after them in stored order. For the first
 * rows of a large book whose column has no kept order of texts: each key
 * is compared with the head's last one, where a whole order would put
 * every distinct text in order first. */
export function* sortedHeadSteps(
  contacts: readonly Contact[],
  key: SortKey,
  dir: SortDir,
  keys: readonly string[],
  count: number,
): Steps<SortedContacts> {
  const sign = dir === "asc" ? 1 : -1;
  // sortContacts' order: empty keys last in both directions, equal keys in
  // stored order.
  const before = (a: number, b: number): boolean => {
    const textA = keys[a];
    const textB = keys[b];
    if (textA === "" || textB === "") return textA === textB ? a < b : textB === "";
    const compared = sign * compareGerman(textA, textB);
    return compared !== 0 ? compared < 0 : a < b;
  };
  // A heap with the head's last position on top.
  const heap: number[] = [];
  const siftDown = (at: number): void => {
    for (;;) {
      const left = 2 * at + 1;
      if (left >= heap.length) return;
      const right = left + 1;
      const later = right < heap.length && before(heap[left], heap[right]) ? right : left;
      if (!before(heap[at], heap[later])) return;
      [heap[at], heap[later]] = [heap[later], heap[at]];
      at = later;
    }
  };
  for (let position = 0; position < keys.length; position++) {
    if (heap.length < count) {
      heap.push(position);
      for (let at = heap.length - 1; at > 0; ) {
        const parent = (at - 1) >> 1;
        if (!before(heap[parent], heap[at])) break;
        [heap[parent], heap[at]] = [heap[at], heap[parent]];
        at = parent;
      }
    } else if (before(position, heap[0])) {
      heap[0] = position;
      siftDown(0);
    }
    if (position % contactsPerStep === contactsPerStep - 1) yield;
  }
  heap.sort((a, b) => (before(a, b) ? -1 : 1));
  const order = new Int32Array(keys.length);
  order.set(heap);
  const inHead = new Uint8Array(keys.length);
  for (const position of heap) inHead[position] = 1;
  let next = heap.length;
  for (let position = 0; position < keys.length; position++) if (inHead[position] === 0) order[next++] = position;
  return { contacts, key, dir, keys, order, head: heap.length };
}

/** Brings the column's kept order of texts up to these, in the background's
 * slices, so that sorting by them afterwards only looks them up. */
export function orderTexts(key: SortKey, texts: readonly string[]): Promise<void> {
  return new Promise((resolve) => prepareTextOrder(key, () => texts, 20_000, resolve, true));
}

/** Only the records that were replaced need their keys looked at. */
function* sameKeysInPlaceSteps(previous: SortedContacts, contacts: readonly Contact[]): Steps<boolean> {
  const replaced = yield* replacedInPlaceSteps(previous.contacts, contacts);
  if (replaced === null) return false;
  for (let i = 0; i < replaced.length; i++) {
    const position = replaced[i];
    if (previous.keys[position] !== contactSortKey(contacts[position], previous.key)) return false;
    if (i % contactsPerStep === contactsPerStep - 1) yield;
  }
  return true;
}

/** The ranks are whole numbers below twice the number of distinct keys, so
 * a counting sort orders the positions in one pass, stable by construction. */
function* orderSteps(key: SortKey, dir: SortDir, keys: readonly string[]): Steps<Int32Array> {
  const { rankOf, size } = textOrder(key, keys);
  yield;
  const empty = size;
  const ranks = new Int32Array(keys.length);
  for (let i = 0; i < keys.length; i++) {
    const text = keys[i];
    ranks[i] = text === "" ? empty : dir === "asc" ? rankOf.get(text)! : size - 1 - rankOf.get(text)!;
    if (i % contactsPerStep === contactsPerStep - 1) yield;
  }
  const starts = new Int32Array(size + 2);
  for (let i = 0; i < ranks.length; i++) starts[ranks[i] + 1]++;
  for (let rank = 1; rank < starts.length; rank++) starts[rank] += starts[rank - 1];
  const order = new Int32Array(keys.length);
  for (let i = 0; i < ranks.length; i++) order[starts[ranks[i]]++] = i;
  return order;
}

/** Puts the columns in order in the background, one after the other and
 * `first` first, so that the first click on a header finds its order
 * ready; with `refresh`, also columns whose kept order lacks texts of
 * these contacts. */
export function prepareSortOrders(contacts: readonly Contact[], refresh = false, first: SortKey = "name"): () => void {
  const keys: SortKey[] = [first, ...(["name", "email", "company"] as const).filter((key) => key !== first)];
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
