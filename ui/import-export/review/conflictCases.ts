// The cases of the conflict queue as they stand now: which persons of a case
// can still be shown, and which case comes next.

import type { Contact, DraftSource } from "../../model";
import type { ImportConflict } from "../planner";

function storedIdsOf(contacts: readonly Contact[]): Set<string> {
  return new Set(contacts.map((contact) => contact.id));
}

function countShown(conflict: ImportConflict, storedIds: ReadonlySet<string>): number {
  let count = conflict.drafts.length;
  for (const id of conflict.existingIds) if (storedIds.has(id)) count++;
  return count;
}

/** The position of the next case to show after `position`: the first whose
 * stored contacts that still exist, together with its drafts, number at
 * least two. The queue's length when there is none. */
export function nextConflictIndex(queue: readonly ImportConflict[], position: number, stored: readonly Contact[]): number {
  const storedIds = storedIdsOf(stored);
  for (let index = Math.max(position + 1, 0); index < queue.length; index++) {
    if (countShown(queue[index], storedIds) >= 2) return index;
  }
  return queue.length;
}

/** The case's persons in its own order: each draft as planned, each stored
 * contact as it is now; stored contacts deleted since are left out. */
export function personsOfConflict(conflict: ImportConflict, stored: readonly Contact[]): Contact[] {
  const tempIds = new Set(conflict.drafts.map((temp) => temp.tempId));
  const wanted = new Set(conflict.contacts.filter((contact) => !tempIds.has(contact.id)).map((contact) => contact.id));
  const current = new Map<string, Contact>();
  if (wanted.size > 0) {
    for (const contact of stored) if (wanted.has(contact.id)) current.set(contact.id, contact);
  }
  const persons: Contact[] = [];
  for (const contact of conflict.contacts) {
    if (tempIds.has(contact.id)) persons.push(contact);
    else {
      const now = current.get(contact.id);
      if (now !== undefined) persons.push(now);
    }
  }
  return persons;
}

/** Temporary id → source of the case's drafts that have one. */
export function draftSourcesOf(conflict: ImportConflict): Map<string, DraftSource> {
  const sources = new Map<string, DraftSource>();
  for (const { tempId, draft } of conflict.drafts) if (draft.source !== undefined) sources.set(tempId, draft.source);
  return sources;
}

/** Temporary id → source label of the case's drafts that have one. */
export function draftLabelsOf(conflict: ImportConflict): Map<string, string> {
  const labels = new Map<string, string>();
  for (const [tempId, source] of draftSourcesOf(conflict)) labels.set(tempId, source.label);
  return labels;
}
