import { useEffect, useMemo, useState } from "react";
import { recordsPerStep, runInSlices, runNow, type Contact, type Steps } from "../../model";

// The pickers and a group's member list compare with the default locale, not
// German. One collator for all: making one per comparison costs far more than
// the comparison itself.
const defaultCollator = new Intl.Collator();

/** Last name immediately followed by first name: "BergenAnn" sorts before
 * "BergZoe", as a key with a blank would not. */
export function nameKey(contact: Contact): string {
  return contact.lastName + contact.firstName;
}

/** The contacts sorted by `nameKey`; equal keys keep their given order. */
export function sortedByName(contacts: readonly Contact[]): Contact[] {
  const keyed = contacts.map((contact) => ({ contact, key: nameKey(contact) }));
  keyed.sort((a, b) => defaultCollator.compare(a.key, b.key));
  return keyed.map((entry) => entry.contact);
}

// All the contacts in name order, kept for the last contacts list the
// pickers and the member lists asked for. Records are never changed in
// place, so an order made once stays right for as long as the store holds
// that same list, and the next list's order is mostly the last one's: a
// change of fields keeps every contact's key, and a change of a few moves
// only those few. 50,000 contacts are sorted from scratch only at the start,
// and then in slices in the background.

interface NameOrder {
  contacts: readonly Contact[];
  sorted: readonly Contact[];
  keyById: ReadonlyMap<string, string>;
}

let kept: NameOrder | null = null;
/** Counts the orders kept, so that an order made in the background does not
 * replace one kept meanwhile. */
let keptCount = 0;

function keep(order: NameOrder): readonly Contact[] {
  kept = order;
  keptCount++;
  return order.sorted;
}

/** Lists this short are sorted at once whenever asked. */
const sortAtOnceBelow = 5000;
/** An order with more contacts moved or new than this is made anew. */
const movedAtMost = 2000;

interface Entry {
  contact: Contact;
  key: string;
  index: number;
}

const compareEntries = (a: Entry, b: Entry) => defaultCollator.compare(a.key, b.key) || a.index - b.index;

/** A stable merge sort by key, as steps: a yield every few hundred
 * comparisons. */
function* sortedEntriesSteps(entries: Entry[]): Steps<Entry[]> {
  let source = entries;
  let target = new Array<Entry>(entries.length);
  let untilYield = recordsPerStep;
  for (let width = 1; width < source.length; width *= 2) {
    for (let start = 0; start < source.length; start += 2 * width) {
      const middle = Math.min(start + width, source.length);
      const end = Math.min(start + 2 * width, source.length);
      let i = start;
      let j = middle;
      let out = start;
      while (i < middle && j < end) {
        target[out++] = compareEntries(source[i], source[j]) <= 0 ? source[i++] : source[j++];
        if (--untilYield === 0) {
          untilYield = recordsPerStep;
          yield;
        }
      }
      while (i < middle) target[out++] = source[i++];
      while (j < end) target[out++] = source[j++];
    }
    [source, target] = [target, source];
  }
  return source;
}

function* nameOrderSteps(contacts: readonly Contact[]): Steps<NameOrder> {
  const keyById = new Map<string, string>();
  const entries: Entry[] = [];
  for (let index = 0; index < contacts.length; index++) {
    const contact = contacts[index];
    const key = nameKey(contact);
    keyById.set(contact.id, key);
    entries.push({ contact, key, index });
    if ((index + 1) % recordsPerStep === 0) yield;
  }
  const sorted = (yield* sortedEntriesSteps(entries)).map((entry) => entry.contact);
  return { contacts, sorted, keyById };
}

/** The order of `contacts` from the kept one, or null when too much has
 * moved (or the contacts changed their order) for that to be quick. */
function updatedOrder(last: NameOrder, contacts: readonly Contact[]): NameOrder | null {
  const keyById = new Map<string, string>();
  // The contacts whose key is as it was, by id: their place in the list.
  const stays = new Map<string, number>();
  const moved: Entry[] = [];
  for (let index = 0; index < contacts.length; index++) {
    const contact = contacts[index];
    const key = nameKey(contact);
    keyById.set(contact.id, key);
    if (last.keyById.get(contact.id) === key) stays.set(contact.id, index);
    else if (moved.push({ contact, key, index }) > movedAtMost) return null;
  }
  if (keyById.size !== contacts.length) return null;
  // Equal keys keep the list's order: the staying contacts must stand in the
  // same order as before for the kept order to hold for them.
  let previous = -1;
  for (const contact of last.contacts) {
    const index = stays.get(contact.id);
    if (index === undefined) continue;
    if (index <= previous) return null;
    previous = index;
  }
  const staying: Entry[] = [];
  for (const contact of last.sorted) {
    const index = stays.get(contact.id);
    if (index !== undefined) staying.push({ contact: contacts[index], key: keyById.get(contact.id)!, index });
  }
  moved.sort(compareEntries);
  const sorted: Contact[] = [];
  let from = 0;
  for (const entry of moved) {
    // The first staying contact that sorts after the moved one.
    let low = from;
    let high = staying.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (compareEntries(staying[middle], entry) <= 0) low = middle + 1;
      else high = middle;
    }
    for (; from < low; from++) sorted.push(staying[from].contact);
    sorted.push(entry.contact);
  }
  for (; from < staying.length; from++) sorted.push(staying[from].contact);
  return { contacts, sorted, keyById };
}

/** The order when it is kept or quick to make; null otherwise. */
function orderNow(contacts: readonly Contact[]): readonly Contact[] | null {
  if (kept?.contacts === contacts) return kept.sorted;
  const next = kept === null ? null : updatedOrder(kept, contacts);
  if (next !== null) return keep(next);
  if (contacts.length < sortAtOnceBelow) return keep(runNow(nameOrderSteps(contacts)));
  return null;
}

/** All the contacts sorted by `nameKey`, remembered per contacts list: the
 * pickers open again and again over 50,000 contacts that rarely change. */
export function contactsByName(contacts: readonly Contact[]): readonly Contact[] {
  return orderNow(contacts) ?? keep(runNow(nameOrderSteps(contacts)));
}

let preparing: { contacts: readonly Contact[]; waiting: Set<(sorted: readonly Contact[]) => void>; work: Promise<void> } | null = null;

/** Makes the order of `contacts` in slices in the background, unless it is
 * quick to have; `ready` is called with it. The returned function stops
 * waiting for it (the order is still made and kept). */
export function prepareContactsByName(contacts: readonly Contact[], ready: (sorted: readonly Contact[]) => void = () => {}): () => void {
  const now = orderNow(contacts);
  if (now !== null) {
    ready(now);
    return () => {};
  }
  if (preparing?.contacts !== contacts) {
    const waiting = new Set<(sorted: readonly Contact[]) => void>();
    const keptBefore = keptCount;
    const work = runInSlices(nameOrderSteps(contacts)).then((order) => {
      // An order kept meanwhile is of the list asked for since: it stays.
      if (keptCount === keptBefore) keep(order);
      if (preparing?.work === work) preparing = null;
      for (const listener of waiting) listener(order.sorted);
    });
    preparing = { contacts, waiting, work };
  }
  const { waiting } = preparing;
  waiting.add(ready);
  return () => waiting.delete(ready);
}

/** The contacts in name order, or null while that order is being made in
 * the background (for a long list whose order is not kept); the caller
 * renders again once it is there. Null for no contacts asked. */
export function useContactsByName(contacts: readonly Contact[] | null): readonly Contact[] | null {
  const now = useMemo(() => (contacts === null ? null : orderNow(contacts)), [contacts]);
  const [made, setMade] = useState<{ contacts: readonly Contact[]; sorted: readonly Contact[] } | null>(null);
  useEffect(() => {
    if (contacts === null || now !== null) return;
    return prepareContactsByName(contacts, (sorted) => setMade({ contacts, sorted }));
  }, [contacts, now]);
  if (contacts === null) return null;
  return now ?? (made?.contacts === contacts ? made.sorted : null);
}

/** The line under a contact's name: the e-mail address, else the company. */
export function contactSubline(contact: Contact): string | undefined {
  return contact.email || contact.company || undefined;
}
