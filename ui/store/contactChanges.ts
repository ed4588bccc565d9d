// Pure changes of contacts, each building a new database that shares every
// record it leaves alone.

import { editableContactFields, mapChanged, withList, type Contact, type Database } from "../model";
import { indexOfId } from "./records";
import type { ContactFields } from "./types";

/** Every field of the form, in order; one that the caller left out counts as
 * without value, so an update clears it. Nothing else is taken over. */
export function contactPatch(fields: ContactFields): Partial<Contact> {
  const patch: Partial<Contact> = {};
  const target = patch as Record<string, unknown>;
  for (const key of editableContactFields) target[key] = fields[key];
  return patch;
}

/** The fields that hold a value, in the form's order, then the id and the
 * times. Built without taking fields out again: an import makes tens of
 * thousands of these, and objects that lose fields are slow to read and to
 * write out. */
export function newContact(fields: ContactFields, id: string, now: string): Contact {
  const contact: Partial<Contact> = {};
  const target = contact as Record<string, unknown>;
  for (const key of editableContactFields) if (fields[key] !== undefined) target[key] = fields[key];
  contact.id = id;
  contact.createdAt = now;
  contact.updatedAt = now;
  return contact as Contact;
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
  if (ids.size === 0) return db;
  const single = ids.size === 1 ? ids.values().next().value : undefined;
  let contacts: Contact[];
  if (single !== undefined) {
    // One contact out of many: copying the list whole and closing the gap is
    // much quicker than building it again.
    const index = indexOfId(db.contacts, single);
    if (index < 0) return db;
    contacts = db.contacts.slice();
    contacts.splice(index, 1);
  } else {
    contacts = [];
    for (const contact of db.contacts) if (!ids.has(contact.id)) contacts.push(contact);
    if (contacts.length === db.contacts.length) return db;
  }

  const groups = mapChanged(db.groups, (group) =>
    holdsAny(group.contactIds, ids, single)
      ? { ...group, contactIds: group.contactIds.filter((id) => !ids.has(id)) }
      : group,
  );
  const events = mapChanged(db.events, (event) =>
    event.attendees.some((a) => a.contactId !== undefined && ids.has(a.contactId))
      ? { ...event, attendees: event.attendees.filter((a) => a.contactId === undefined || !ids.has(a.contactId)) }
      : event,
  );
  return { ...db, contacts, groups, events };
}

/** Every listed contact gets the flag and the time, also one that had the
 * flag already. */
export function archiveContacts(db: Database, ids: ReadonlySet<string>, archived: boolean, now: string): Database {
  const contacts = mapChanged(db.contacts, (contact) =>
    ids.has(contact.id) ? { ...contact, archived, updatedAt: now } : contact,
  );
  return withList(db, "contacts", contacts);
}

/** Whether any of the names is more than blanks. */
export function namesAny(names: readonly string[] | undefined): names is readonly string[] {
  return names !== undefined && names.some((name) => name.trim() !== "");
}
