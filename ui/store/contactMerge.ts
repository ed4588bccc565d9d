// Folding contacts into one: the store's merges and the import's conflict
// queue end here.

import {
  fillInFields,
  fillInMerge,
  mapChanged,
  remapAttendees,
  type Attendee,
  type Contact,
  type Database,
  type Group,
} from "../model";
import type { ContactOverrides } from "./types";

const overridableFields = [...fillInFields, "notes"] as const;

function applyOverrides(contact: Contact, overrides: ContactOverrides | undefined): Contact {
  if (overrides === undefined) return contact;
  const record = contact as unknown as Record<string, unknown>;
  for (const field of overridableFields) {
    const value = overrides[field];
    if (value === undefined) continue;
    if (value === "") delete record[field];
    else record[field] = value;
  }
  return contact;
}

function rebuildAttendees(attendees: readonly Attendee[], sources: ReadonlySet<string>, targetId: string): Attendee[] {
  return remapAttendees(attendees, (attendee) =>
    attendee.contactId !== undefined
      ? { contactId: sources.has(attendee.contactId) ? targetId : attendee.contactId }
      : { groupId: attendee.groupId },
  );
}

/** The database with the source contacts folded into the target: the
 * target's empty fields take their values, the notes are combined, the
 * overrides come last; every group and direct invitation of a source passes
 * to the target. */
export function mergeIntoTarget(
  db: Database,
  targetId: string,
  sourceIds: readonly string[],
  overrides: ContactOverrides | undefined,
  now: string,
): Database {
  const target = db.contacts.find((contact) => contact.id === targetId);
  if (target === undefined) return db;
  const wanted = new Set(sourceIds);
  // The target is never its own source: it would leave the list.
  wanted.delete(targetId);
  const sources = db.contacts.filter((contact) => wanted.has(contact.id));
  if (sources.length === 0) return db;
  const sourceSet = new Set(sources.map((contact) => contact.id));

  let merged: Contact = { ...target, updatedAt: now };
  for (const source of sources) merged = fillInMerge(merged, source);
  merged = applyOverrides(merged, overrides);

  const contacts: Contact[] = [];
  for (const contact of db.contacts) {
    if (contact.id === targetId) contacts.push(merged);
    else if (!sourceSet.has(contact.id)) contacts.push(contact);
  }

  const groups = mapChanged(db.groups, (group): Group => {
    if (!group.contactIds.some((id) => sourceSet.has(id))) return group;
    const members = new Set<string>();
    const contactIds: string[] = [];
    for (const id of group.contactIds) {
      const member = sourceSet.has(id) ? targetId : id;
      if (members.has(member)) continue;
      members.add(member);
      contactIds.push(member);
    }
    return { ...group, contactIds };
  });

  const events = mapChanged(db.events, (event) =>
    event.attendees.some((a) => a.contactId !== undefined && sourceSet.has(a.contactId))
      ? { ...event, attendees: rebuildAttendees(event.attendees, sourceSet, targetId) }
      : event,
  );

  return { ...db, contacts, groups, events };
}
