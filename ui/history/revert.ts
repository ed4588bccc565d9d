// Taking one history entry back: every record it touched gets its state from
// before the entry, whatever happened to it since. The caller is told which
// records had been changed again, so it can warn before it goes ahead.

import { mapChanged, type Attendee, type Database } from "../model";
import { sameRecord } from "./diff";
import type { ChangeKind, HistoryChange, HistoryEntry, HistoryRecord, RevertResult } from "./types";
import { changeTitle } from "./displayTexts";

/** The list with the changes' before states put back: a created record goes,
 * any other gets its before state, in its place when it is still there and at
 * the end when not. */
export function applyBeforeStates<T extends HistoryRecord>(records: T[], changes: readonly HistoryChange[]): T[] {
  if (changes.length === 0) return records;
  const byId = new Map<string, T>();
  for (const record of records) byId.set(record.id, record);
  for (const change of changes) {
    if (change.before === null) byId.delete(change.id);
    else byId.set(change.id, change.before as T);
  }
  return [...byId.values()];
}

function attendeeExists(attendee: Attendee, contactIds: ReadonlySet<string>, groupIds: ReadonlySet<string>): boolean {
  if (attendee.contactId !== undefined) return contactIds.has(attendee.contactId);
  return attendee.groupId !== undefined && groupIds.has(attendee.groupId);
}

/** Member ids and attendees that name no existing record are dropped. Records
 * and lists that lose nothing stay the same values, `updatedAt` included. */
export function dropDanglingRefs(db: Database): Database {
  const contactIds = new Set(db.contacts.map((contact) => contact.id));
  const groupIds = new Set(db.groups.map((group) => group.id));

  const groups = mapChanged(db.groups, (group) => {
    const kept = group.contactIds.filter((id) => contactIds.has(id));
    return kept.length === group.contactIds.length ? group : { ...group, contactIds: kept };
  });
  const events = mapChanged(db.events, (event) => {
    const kept = event.attendees.filter((attendee) => attendeeExists(attendee, contactIds, groupIds));
    return kept.length === event.attendees.length ? event : { ...event, attendees: kept };
  });
  return groups === db.groups && events === db.events ? db : { ...db, groups, events };
}

/** `db` is the current database; nothing is written. */
export function revertEntry(db: Database, entry: HistoryEntry): RevertResult {
  const byKind = new Map<ChangeKind, HistoryChange[]>([
    ["contact", []],
    ["group", []],
    ["event", []],
  ]);
  for (const change of entry.changes) byKind.get(change.kind)?.push(change);

  const currentLists: Record<ChangeKind, readonly HistoryRecord[]> = { contact: db.contacts, group: db.groups, event: db.events };
  const currentIndex = new Map<ChangeKind, Map<string, HistoryRecord>>();
  const currentById = (kind: ChangeKind): Map<string, HistoryRecord> => {
    let index = currentIndex.get(kind);
    if (index === undefined) {
      index = new Map(currentLists[kind].map((record) => [record.id, record]));
      currentIndex.set(kind, index);
    }
    return index;
  };

  const superseded: string[] = [];
  for (const change of entry.changes) {
    const current = currentById(change.kind).get(change.id);
    const changedSince = change.after === null ? current !== undefined : current === undefined || !sameRecord(current, change.after);
    if (changedSince) superseded.push(changeTitle(change));
  }

  const reverted: Database = {
    ...db,
    contacts: applyBeforeStates(db.contacts, byKind.get("contact")!),
    groups: applyBeforeStates(db.groups, byKind.get("group")!),
    events: applyBeforeStates(db.events, byKind.get("event")!),
  };
  return { db: dropDanglingRefs(reverted), superseded, affected: entry.changes.length };
}
