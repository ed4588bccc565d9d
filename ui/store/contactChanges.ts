// Pure changes of contacts, each building a new database that shares every
// record it leaves alone.

import { editableContactFields, mapChanged, recordsPerStep, runNow, withList, type Contact, type ContactFields, type Database, type Steps } from "../model";
import { indexOfId } from "./records";

/** Every field of the form, in order; one that the caller left out counts as
 * without value, so an update clears it. Nothing else is taken over. */
export function contactPatch(fields: ContactFields): Partial<Contact> {
  const patch: Partial<Contact> = {};
  const target = patch as Record<string, unknown>;
  for (const key of editableContactFields) target[key] = fields[key];
  return patch;
}

/** Whether any of the ids is among the set; one id is looked for directly,
 * which spares hashing every member. */
function holdsAny(ids: readonly string[], wanted: ReadonlySet<string>, single: string | undefined): boolean {
  if (single !== undefined) return ids.indexOf(single) >= 0;
  for (const id of ids) if (wanted.has(id)) return true;
  return false;
}

/** Takes the contacts out of the database: out of the list, out of every
 * group's members and out of every event's guests. Groups and events keep
 * their `updatedAt`; invitations of whole groups stay. */
export function removeContacts(db: Database, ids: ReadonlySet<string>): Database {
  if (ids.size === 1) {
    // One contact out of many: copying the list whole and closing the gap is
    // much quicker than building it again.
    const single = ids.values().next().value as string;
    const index = indexOfId(db.contacts, single);
    if (index < 0) return db;
    const contacts = db.contacts.slice();
    contacts.splice(index, 1);
    return runNow(withoutMembers({ ...db, contacts }, ids, single));
  }
  return runNow(removeContactsSteps(db, ids));
}

/** `removeContacts` of many contacts, as steps. */
export function* removeContactsSteps(db: Database, ids: ReadonlySet<string>): Steps<Database> {
  if (ids.size === 0) return db;
  const contacts: Contact[] = [];
  let untilYield = recordsPerStep;
  for (const contact of db.contacts) {
    if (!ids.has(contact.id)) contacts.push(contact);
    if (--untilYield === 0) {
      untilYield = recordsPerStep;
      yield;
    }
  }
  if (contacts.length === db.contacts.length) return db;
  return yield* withoutMembers({ ...db, contacts }, ids, undefined);
}

/** The ids out of every group's members and every event's guests; one
 * group or event per step, or a step per few hundred members of a large
 * one. */
function* withoutMembers(db: Database, ids: ReadonlySet<string>, single: string | undefined): Steps<Database> {
  const groups = db.groups.slice();
  let groupsChanged = false;
  for (let i = 0; i < groups.length; i++) {
    const group = groups[i];
    if (!holdsAny(group.contactIds, ids, single)) continue;
    groups[i] = { ...group, contactIds: group.contactIds.filter((id) => !ids.has(id)) };
    groupsChanged = true;
    if (group.contactIds.length >= recordsPerStep) yield;
  }
  const events = mapChanged(db.events, (event) =>
    event.attendees.some((a) => a.contactId !== undefined && ids.has(a.contactId))
      ? { ...event, attendees: event.attendees.filter((a) => a.contactId === undefined || !ids.has(a.contactId)) }
      : event,
  );
  return { ...db, groups: groupsChanged ? groups : db.groups, events };
}

/** Every listed contact gets the flag and the time, also one that had the
 * flag already. */
export function* archiveContactsSteps(db: Database, ids: ReadonlySet<string>, archived: boolean, now: string): Steps<Database> {
  let contacts: Contact[] | undefined;
  let untilYield = recordsPerStep;
  for (let i = 0; i < db.contacts.length; i++) {
    const contact = db.contacts[i];
    if (ids.has(contact.id)) {
      contacts ??= db.contacts.slice();
      contacts[i] = { ...contact, archived, updatedAt: now };
    }
    if (--untilYield === 0) {
      untilYield = recordsPerStep;
      yield;
    }
  }
  return contacts === undefined ? db : withList(db, "contacts", contacts);
}
