// Pure changes of contacts, each building a new database that shares every
// record it leaves alone.

import type { Contact, Database, Event, Group } from "../model";
import { indexOfId } from "./records";
import type { ContactFields } from "./types";

const contactFieldKeys = [
  "firstName",
  "lastName",
  "email",
  "phone",
  "mobile",
  "company",
  "street",
  "city",
  "zip",
  "country",
  "birthday",
  "notes",
  "archived",
] as const satisfies readonly (keyof ContactFields)[];

/** Every field of the form, in order; one that the caller left out counts as
 * without value, so an update clears it. Nothing else is taken over. */
export function contactPatch(fields: ContactFields): Partial<Contact> {
  const patch: Partial<Contact> = {};
  const target = patch as Record<string, unknown>;
  for (const key of contactFieldKeys) target[key] = fields[key];
  return patch;
}

export function newContact(fields: ContactFields, id: string, now: string): Contact {
  const contact = { ...contactPatch(fields), id, createdAt: now, updatedAt: now } as Contact;
  const record = contact as unknown as Record<string, unknown>;
  for (const key of contactFieldKeys) if (record[key] === undefined) delete record[key];
  return contact;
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

  let groups: Group[] | undefined;
  for (let i = 0; i < db.groups.length; i++) {
    const group = db.groups[i];
    if (!holdsAny(group.contactIds, ids, single)) continue;
    groups ??= db.groups.slice();
    groups[i] = { ...group, contactIds: group.contactIds.filter((id) => !ids.has(id)) };
  }
  let events: Event[] | undefined;
  for (let i = 0; i < db.events.length; i++) {
    const event = db.events[i];
    if (!event.attendees.some((a) => a.contactId !== undefined && ids.has(a.contactId))) continue;
    events ??= db.events.slice();
    events[i] = { ...event, attendees: event.attendees.filter((a) => a.contactId === undefined || !ids.has(a.contactId)) };
  }
  return { ...db, contacts, groups: groups ?? db.groups, events: events ?? db.events };
}

/** Every listed contact gets the flag and the time, also one that had the
 * flag already. */
export function archiveContacts(db: Database, ids: ReadonlySet<string>, archived: boolean, now: string): Database {
  let changed = false;
  const contacts = db.contacts.map((contact) => {
    if (!ids.has(contact.id)) return contact;
    changed = true;
    return { ...contact, archived, updatedAt: now };
  });
  return changed ? { ...db, contacts } : db;
}

/** Whether any of the names is more than blanks. */
export function namesAny(names: readonly string[] | undefined): names is readonly string[] {
  return names !== undefined && names.some((name) => name.trim() !== "");
}
