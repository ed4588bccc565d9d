// The duplicate keys of the stored contacts, built once and kept up to date
// as the contact list changes, so that planning an import looks up only the
// keys of its drafts instead of grouping the whole address book again.

import { identitySplice, type Contact } from "../../model";
import { emailKey, emptyNameKey, phoneKey, unmemoizedNameKey } from "./keys";
import type { DuplicateReason } from "./types";

/** The keys under which a contact can be a duplicate of another. */
export interface ContactKeys {
  email?: string;
  phone?: string;
  /** Only when it differs from the phone's key: the same key counts once. */
  mobile?: string;
  /** Absent for a name that normalises to nothing. */
  name?: string;
}

// Records are never changed once made, so their keys are worked out once.
const keysOf = new WeakMap<Contact, ContactKeys>();

/** The keys of a stored contact, worked out once per record. */
export function contactKeys(contact: Contact): ContactKeys {
  let keys = keysOf.get(contact);
  if (keys === undefined) keysOf.set(contact, (keys = keysFor(contact)));
  return keys;
}

/** The keys of a contact met once, such as a draft's. */
export function keysFor(contact: Contact): ContactKeys {
  const keys: ContactKeys = {};
  const email = emailKey(contact);
  if (email !== undefined) keys.email = email;
  const phone = phoneKey(contact.phone);
  if (phone !== undefined) keys.phone = phone;
  const mobile = phoneKey(contact.mobile);
  if (mobile !== undefined && mobile !== phone) keys.mobile = mobile;
  const name = unmemoizedNameKey(contact);
  if (name !== emptyNameKey) keys.name = name;
  return keys;
}

/** Each key of the contact with the kind of candidate it forms, e-mail
 * first, then phone and mobile, then the name. */
export function eachKey(keys: ContactKeys, visit: (reason: DuplicateReason, key: string) => void): void {
  if (keys.email !== undefined) visit("email", keys.email);
  if (keys.phone !== undefined) visit("phone", keys.phone);
  if (keys.mobile !== undefined) visit("phone", keys.mobile);
  if (keys.name !== undefined) visit("name", keys.name);
}

type KeyLists = Map<string, Contact[]>;

/** How every temporary id of a draft begins. */
export const temporaryIdStart = "entwurf-";

function listIn(lists: KeyLists, key: string): Contact[] {
  let list = lists.get(key);
  if (list === undefined) lists.set(key, (list = []));
  return list;
}

/** The stored contacts, in their order, under each of their keys. */
export class StoredContactsIndex {
  private list: readonly Contact[] = [];
  /** Increasing along the list; not necessarily contiguous. */
  private readonly positions = new Map<Contact, number>();
  /** Stored ids that look like a draft's temporary id, with their count. */
  private readonly draftLikeIds = new Map<string, number>();
  private readonly lists: Record<DuplicateReason, KeyLists> = { email: new Map(), phone: new Map(), name: new Map() };

  get contacts(): readonly Contact[] {
    return this.list;
  }

  /** Greater than the position of every stored contact. */
  get endPosition(): number {
    const last = this.list[this.list.length - 1];
    return last === undefined ? 0 : this.positions.get(last)! + 1;
  }

  positionOf(contact: Contact): number | undefined {
    return this.positions.get(contact);
  }

  /** The stored contacts under the key, in stored order. */
  under(reason: DuplicateReason, key: string): readonly Contact[] | undefined {
    return this.lists[reason].get(key);
  }

  /** Whether a stored contact has this temporary id ("entwurf-…"). */
  hasTemporaryId(id: string): boolean {
    return this.draftLikeIds.has(id);
  }

  /** Brings the index in line with the list: only the records that are not
   * the same values as before are looked at. */
  sync(contacts: readonly Contact[]): void {
    if (contacts === this.list) return;
    const { start, deleteCount, insert } = identitySplice(this.list, contacts);
    this.apply(start, deleteCount, insert, contacts);
  }

  /** Replaces `deleteCount` contacts from `start` by the inserted ones, as a
   * list's `splice` does. */
  splice(start: number, deleteCount: number, insert: readonly Contact[]): void {
    const next = this.list.slice(0, start).concat(insert, this.list.slice(start + deleteCount));
    this.apply(start, deleteCount, insert, next);
  }

  private apply(start: number, deleteCount: number, insert: readonly Contact[], next: readonly Contact[]): void {
    const removed = this.list.slice(start, start + deleteCount);
    const freed = removed.map((contact) => this.positions.get(contact)!);
    const atEnd = start + deleteCount === this.list.length;
    this.unlist(removed);
    this.list = next;

    let position = start === 0 ? 0 : this.positions.get(next[start - 1])! + 1;
    if (insert.length <= freed.length) {
      // The new records take the places of the old ones.
      insert.forEach((contact, i) => this.positions.set(contact, freed[i]));
    } else if (atEnd) {
      // They follow every other record.
      insert.forEach((contact, i) => {
        if (i < freed.length) position = freed[i];
        this.positions.set(contact, position++);
      });
    } else {
      // More records than places, before others: the places from here on
      // are numbered afresh, which keeps the order of every list.
      for (let i = start; i < next.length; i++) this.positions.set(next[i], position++);
    }
    this.enlist(insert);
  }

  private unlist(removed: readonly Contact[]): void {
    if (removed.length === 0) return;
    const gone = new Set(removed);
    const touched = new Map<Contact[], [KeyLists, string]>();
    for (const contact of removed) {
      this.positions.delete(contact);
      if (contact.id.startsWith(temporaryIdStart)) {
        const count = this.draftLikeIds.get(contact.id)! - 1;
        if (count === 0) this.draftLikeIds.delete(contact.id);
        else this.draftLikeIds.set(contact.id, count);
      }
      eachKey(contactKeys(contact), (reason, key) => {
        const lists = this.lists[reason];
        touched.set(lists.get(key)!, [lists, key]);
      });
    }
    for (const [list, [lists, key]] of touched) {
      const kept = list.filter((contact) => !gone.has(contact));
      if (kept.length === 0) lists.delete(key);
      else lists.set(key, kept);
    }
  }

  private enlist(inserted: readonly Contact[]): void {
    const unsorted = new Set<Contact[]>();
    for (const contact of inserted) {
      if (contact.id.startsWith(temporaryIdStart)) this.draftLikeIds.set(contact.id, (this.draftLikeIds.get(contact.id) ?? 0) + 1);
      const position = this.positions.get(contact)!;
      eachKey(contactKeys(contact), (reason, key) => {
        const list = listIn(this.lists[reason], key);
        const last = list[list.length - 1];
        if (last !== undefined && this.positions.get(last)! > position) unsorted.add(list);
        list.push(contact);
      });
    }
    for (const list of unsorted) list.sort((a, b) => this.positions.get(a)! - this.positions.get(b)!);
  }
}
