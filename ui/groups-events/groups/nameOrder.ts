import { useEffect, useMemo, useState } from "react";
import { recordsPerStep, runInSlices, runNow, type Contact, type Steps } from "../../model";
import { startAfterNextFrame } from "../../store";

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
  /** Places in `contacts`, in name order. */
  order: Int32Array;
  sorted: readonly Contact[];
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

/** Name order, then the list's order. */
function comparePlaces(contacts: readonly Contact[], a: number, b: number): number {
  return defaultCollator.compare(nameKey(contacts[a]), nameKey(contacts[b])) || a - b;
}

function orderOf(contacts: readonly Contact[], places: readonly number[] | Int32Array): NameOrder {
  const order = Int32Array.from(places);
  return { contacts, order, sorted: Array.from(order, (place) => contacts[place]) };
}

/** A stable merge sort of the places by name, as steps: a yield every few
 * hundred comparisons. */
function* nameOrderSteps(contacts: readonly Contact[]): Steps<NameOrder> {
  const keys: string[] = [];
  for (let place = 0; place < contacts.length; place++) {
    keys.push(nameKey(contacts[place]));
    if ((place + 1) % recordsPerStep === 0) yield;
  }
  let source = Int32Array.from(keys, (_, place) => place);
  let target = new Int32Array(source.length);
  let untilYield = recordsPerStep;
  for (let width = 1; width < source.length; width *= 2) {
    for (let start = 0; start < source.length; start += 2 * width) {
      const middle = Math.min(start + width, source.length);
      const end = Math.min(start + 2 * width, source.length);
      let i = start;
      let j = middle;
      let out = start;
      while (i < middle && j < end) {
        const a = source[i];
        const b = source[j];
        target[out++] = (defaultCollator.compare(keys[a], keys[b]) || a - b) <= 0 ? source[i++] : source[j++];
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
  return orderOf(contacts, source);
}

/** The order of `contacts` from the kept one, or null when too much has
 * moved for that to be quick. A change of fields keeps every contact at its
 * place and, unless a name changed, at its place in the order; a change of a
 * few contacts in one run (added, removed, replaced) moves only those. */
function updatedOrder(last: NameOrder, contacts: readonly Contact[]): NameOrder | null {
  const before = last.contacts;
  // The runs of contacts with the same ids at both ends keep their order;
  // the run between them is new.
  const shorter = Math.min(before.length, contacts.length);
  let start = 0;
  while (start < shorter && before[start].id === contacts[start].id) start++;
  let beforeEnd = before.length;
  let afterEnd = contacts.length;
  while (beforeEnd > start && afterEnd > start && before[beforeEnd - 1].id === contacts[afterEnd - 1].id) {
    beforeEnd--;
    afterEnd--;
  }
  if (afterEnd - start > movedAtMost) return null;
  const shift = afterEnd - beforeEnd;
  const moved: number[] = [];
  for (let place = start; place < afterEnd; place++) moved.push(place);
  const staying: number[] = [];
  for (const old of last.order) {
    if (old >= start && old < beforeEnd) continue;
    const place = old < start ? old : old + shift;
    const was = before[old];
    const now = contacts[place];
    if (was !== now && (was.lastName !== now.lastName || was.firstName !== now.firstName)) {
      if (moved.push(place) > movedAtMost) return null;
    } else {
      staying.push(place);
    }
  }
  moved.sort((a, b) => comparePlaces(contacts, a, b));
  const places: number[] = [];
  let from = 0;
  for (const place of moved) {
    // The first staying contact that sorts after the moved one.
    let low = from;
    let high = staying.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (comparePlaces(contacts, staying[middle], place) <= 0) low = middle + 1;
      else high = middle;
    }
    for (; from < low; from++) places.push(staying[from]);
    places.push(place);
  }
  for (; from < staying.length; from++) places.push(staying[from]);
  return orderOf(contacts, places);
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
    const work: Promise<void> = runInSlices(nameOrderSteps(contacts))
      .then(
        (order) => {
          // An order kept meanwhile, or one of a later list being made, is
          // of the list asked for since: it stays.
          if (keptCount === keptBefore && preparing?.work === work) keep(order);
          return order.sorted;
        },
        // Never left waiting: made at once, then.
        () => contactsByName(contacts),
      )
      .then((sorted) => {
        if (preparing?.work === work) preparing = null;
        for (const listener of waiting) listener(sorted);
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

/** Has the contacts' name order made in the background once the page is
 * drawn, for the contact picker and the member lists to find it ready. */
export function useNameOrderAhead(contacts: readonly Contact[]): void {
  useEffect(() => startAfterNextFrame(() => prepareContactsByName(contacts)), [contacts]);
}

/** The line under a contact's name: the e-mail address, else the company. */
export function contactSubline(contact: Contact): string | undefined {
  return contact.email || contact.company || undefined;
}
