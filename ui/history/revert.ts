// Taking one history entry back: every record it touched gets its state from
// before the entry, whatever happened to it since. The caller is told which
// records had been changed again, so it can warn before it goes ahead.

import { givenId, isPlainObject, isUsableContact, mapChanged, repairJoining, type Attendee, type Database } from "../model";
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

/** The change as it can be put back: its before state under the id by which
 * the log names the record. Null when the before state cannot be read: a
 * value from the log that is no record, or a contact that the repair would
 * drop for having neither a name nor anything else. */
function readableChange(change: HistoryChange): HistoryChange | null {
  const id = givenId(change.id);
  if (id === "") return null;
  const before = change.before;
  if (before === null) return id === change.id ? change : { ...change, id };
  if (!isPlainObject(before)) return null;
  if (change.kind === "contact" && !isUsableContact(before)) return null;
  if (id === change.id && before.id === id) return change;
  return { ...change, id, before: { ...before, id } };
}

/** The ids of the list's records that were not put back. */
function knownIds(records: readonly HistoryRecord[], putBack: ReadonlySet<string>): string[] {
  const ids: string[] = [];
  for (const record of records) if (!putBack.has(record.id)) ids.push(record.id);
  return ids;
}

/** The records that were put back. */
function putBackRecords<T extends HistoryRecord>(records: readonly T[], putBack: ReadonlySet<string>): T[] {
  return putBack.size === 0 ? [] : records.filter((record) => putBack.has(record.id));
}

/** The reverted list with each record that was put back in its repaired
 * form, or as the current value where that equals it; the current list
 * itself when the result holds the very same records. */
function withRepaired<T extends HistoryRecord>(current: T[], reverted: T[], repaired: readonly T[]): T[] {
  const repairedById = new Map<string, T>();
  for (const record of repaired) repairedById.set(record.id, record);
  const currentById = new Map<string, T>();
  if (repairedById.size > 0) for (const record of current) if (repairedById.has(record.id)) currentById.set(record.id, record);
  const list = reverted.map((record) => {
    const fixed = repairedById.get(record.id);
    if (fixed === undefined) return record;
    const old = currentById.get(record.id);
    return old !== undefined && sameRecord(old, fixed) ? old : fixed;
  });
  if (list.length === current.length && list.every((record, i) => record === current[i])) return current;
  return list;
}

/** `db` is the current database; nothing is written. The records put back
 * pass the repair of a loaded file within the reverted database, so a load
 * reads them back as they are, and the groups' and events' references to
 * records that the revert removed are dropped; `distinctPersons` is taken
 * over unchanged. A change whose before state cannot
 * be read is left out and counted; its record stays as it is. When nothing
 * differs, the result is `db` itself. */
export function revertEntry(db: Database, entry: HistoryEntry): RevertResult {
  const byKind = new Map<ChangeKind, HistoryChange[]>([
    ["contact", []],
    ["group", []],
    ["event", []],
  ]);
  const putBack = new Map<ChangeKind, Set<string>>([
    ["contact", new Set()],
    ["group", new Set()],
    ["event", new Set()],
  ]);
  let unreadable = 0;
  const readable: HistoryChange[] = [];
  for (const change of entry.changes) {
    const kindChanges = byKind.get(change.kind);
    const usable = kindChanges === undefined ? null : readableChange(change);
    if (usable === null) {
      unreadable++;
      continue;
    }
    kindChanges!.push(usable);
    readable.push(usable);
    if (usable.before !== null) putBack.get(usable.kind)!.add(usable.id);
    else putBack.get(usable.kind)!.delete(usable.id);
  }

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
  for (const change of readable) {
    const current = currentById(change.kind).get(change.id);
    const changedSince = change.after === null ? current !== undefined : current === undefined || !sameRecord(current, change.after);
    if (changedSince) superseded.push(changeTitle(change));
  }

  const contacts = applyBeforeStates(db.contacts, byKind.get("contact")!);
  const groups = applyBeforeStates(db.groups, byKind.get("group")!);
  const events = applyBeforeStates(db.events, byKind.get("event")!);
  const contactsBack = putBack.get("contact")!;
  const groupsBack = putBack.get("group")!;
  const eventsBack = putBack.get("event")!;
  const repaired = repairJoining(
    {
      contacts: putBackRecords(contacts, contactsBack),
      groups: putBackRecords(groups, groupsBack),
      events: putBackRecords(events, eventsBack),
    },
    { contacts: knownIds(contacts, contactsBack), groups: knownIds(groups, groupsBack) },
  ).db;

  // The distinct persons stay as they are, also those that name a contact
  // the revert removed: another revert may bring that contact back, and it
  // must still be known as a different person then.
  const reverted: Database = {
    ...db,
    contacts: withRepaired(db.contacts, contacts, repaired.contacts),
    groups: withRepaired(db.groups, groups, repaired.groups),
    events: withRepaired(db.events, events, repaired.events),
  };
  const unchanged = reverted.contacts === db.contacts && reverted.groups === db.groups && reverted.events === db.events;
  return { db: unchanged ? db : dropDanglingRefs(reverted), superseded, affected: entry.changes.length, unreadable };
}
