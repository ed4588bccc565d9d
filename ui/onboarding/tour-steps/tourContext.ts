import { activeContactIds, activeMemberCount, compareGerman, type Contact, type Database } from "../../model";
import { hasDemoData, sampleContactId } from "../index";
import { fullNameOrDefault, searchProbe } from "./contactNames";
import type { TourContact, TourContext, TourGroup } from "./types";

const sortName = (contact: Contact): string => `${contact.lastName} ${contact.firstName}`;

/** The sample data's first contact when it is active, else the first active
 * contact by last and first name in German order; null without any. */
function exampleContact(contacts: readonly Contact[]): Contact | null {
  let first: Contact | null = null;
  let firstName = "";
  for (const contact of contacts) {
    if (contact.archived) continue;
    if (contact.id === sampleContactId) return contact;
    const name = sortName(contact);
    // Strictly before, so the earlier one wins among equal names.
    if (first === null || compareGerman(name, firstName) < 0) {
      first = contact;
      firstName = name;
    }
  }
  return first;
}

/** The contact whose row the tour points at, as `buildTourContext` picks it. */
export function tourContactId(contacts: readonly Contact[]): string | null {
  return exampleContact(contacts)?.id ?? null;
}

function tourContact(contact: Contact): TourContact {
  const fullName = fullNameOrDefault(contact);
  const first = contact.firstName.trim();
  return { id: contact.id, firstName: first === "" ? fullName : first, fullName, probe: searchProbe(contact) };
}

interface GroupChoice {
  group: TourGroup | null;
  hasGroupChips: boolean;
}

/** The first group with active members that lists the contact, else the one
 * with the most active members, the earlier among equals. */
function exampleGroup(db: Database, contactId: string | null): GroupChoice {
  const activeIds = activeContactIds(db.contacts);
  let largest: { id: string; name: string; count: number } | null = null;
  for (const group of db.groups) {
    const count = activeMemberCount(group, activeIds);
    if (count === 0) continue;
    if (contactId !== null && group.contactIds.includes(contactId)) {
      return { group: { id: group.id, name: group.name, withContact: true }, hasGroupChips: true };
    }
    if (largest === null || count > largest.count) largest = { id: group.id, name: group.name, count };
  }
  if (largest === null) return { group: null, hasGroupChips: false };
  return { group: { id: largest.id, name: largest.name, withContact: false }, hasGroupChips: true };
}

/** What the tour shows of the database: an example contact and group, and
 * which parts of the pages exist. `demoAdded` says whether the tour itself
 * added the sample data; left out, sample data count as added by it. */
export function buildTourContext(db: Database, startWithImport = false, demoAdded?: boolean): TourContext {
  const contact = exampleContact(db.contacts);
  const { group, hasGroupChips } = exampleGroup(db, contact?.id ?? null);
  const demo = hasDemoData(db);
  return {
    contact: contact === null ? null : tourContact(contact),
    group,
    hasGroupChips,
    demo,
    startWithImport,
    demoAdded: demoAdded ?? demo,
  };
}
