// Looking up and replacing records by id, and the names that labels use.

import type { Contact, Database } from "../model";

interface Identified {
  id: string;
  updatedAt: string;
}

export function findById<T extends { id: string }>(records: readonly T[], id: string): T | undefined {
  return records.find((record) => record.id === id);
}

/** The place of the record with that id, or -1. */
export function indexOfId(records: readonly { id: string }[], id: string): number {
  for (let i = 0; i < records.length; i++) if (records[i].id === id) return i;
  return -1;
}

/** The records without the one of that id; the very same list when none has
 * it. */
export function withoutId<T extends { id: string }>(records: T[], id: string): T[] {
  const kept = records.filter((record) => record.id !== id);
  return kept.length === records.length ? records : kept;
}

export type Patch<T> = Partial<T> | ((record: T) => Partial<T>);

/** The record, freshly built by the caller, with those of the named fields
 * that hold no value taken out. */
export function dropEmptyFields<T extends object>(record: T, keys: Iterable<keyof T>): T {
  for (const key of keys) if (record[key] === undefined) delete record[key];
  return record;
}

/** The record with the patch over it: its id kept, `updatedAt` set to the
 * time, and every field that the patch names without value taken out. */
export function patchRecord<T extends Identified>(record: T, patch: Patch<T>, time: string): T {
  const fields = typeof patch === "function" ? patch(record) : patch;
  return dropEmptyFields({ ...record, ...fields, id: record.id, updatedAt: time } as T, Object.keys(fields) as (keyof T)[]);
}

/** The list with the record of that id patched; the very same list when no
 * record has the id. */
export function updateById<T extends Identified>(records: T[], id: string, patch: Patch<T>, time: string): T[] {
  const index = indexOfId(records, id);
  if (index < 0) return records;
  const next = records.slice();
  next[index] = patchRecord(records[index], patch, time);
  return next;
}

export function contactDisplayName(contact: Contact | undefined): string {
  const name = contact === undefined ? "" : `${contact.firstName} ${contact.lastName}`.trim();
  return name === "" ? "Kontakt" : name;
}

export function contactNameById(db: Database, id: string): string {
  return contactDisplayName(findById(db.contacts, id));
}

export function groupNameById(db: Database, id: string): string {
  return findById(db.groups, id)?.name ?? "";
}

export function eventNameById(db: Database, id: string): string {
  return findById(db.events, id)?.name ?? "";
}

/** In German quotation marks. */
export function quoted(name: string): string {
  return `„${name}“`;
}
