import { activeContactIds, activeMemberCount, compareSortKeys, nameSortKey, type Contact, type Database } from "../../model";
import { hasDemoData, sampleContactId } from "../index";
import { fullNameOrDefault, searchProbe } from "./contactNames";
import type { TourContact, TourContext, TourGroup } from "./types";

/** The rows the contact list shows at first, before "Weitere … anzeigen":
 * the tour comes to the list in its default view. */
const listedAtFirst = 200;

/** Whether fewer than `listedAtFirst` active contacts come before the one at
 * `position` in the list's order by name (German collation of the sort keys,
 * empty keys last, equal keys in stored order), so that the list shows its
 * row. */
function listedEarly(contacts: readonly Contact[], position: number): boolean {
  const key = nameSortKey(contacts[position]);
  let before = 0;
  for (let i = 0; i < contacts.length; i++) {
    const other = contacts[i];
    if (other.archived || i === position) continue;
    const order = compareSortKeys(nameSortKey(other), key);
    if ((order < 0 || (order === 0 && i < position)) && ++before >= listedAtFirst) return false;
  }
  return true;
}

/** The active contact the list shows first in its order by name. */
function firstListed(contacts: readonly Contact[]): Contact | null {
  let first: Contact | null = null;
  let firstKey = "";
  for (const contact of contacts) {
    if (contact.archived) continue;
    const key = nameSortKey(contact);
    // Strictly before, so the earlier one wins among equal keys.
    if (first === null || compareSortKeys(key, firstKey) < 0) {
      first = contact;
      firstKey = key;
    }
  }
  return first;
}

/** The example contact, one whose row the contact list shows when the tour
 * comes to it: the sample data's first contact when it is active and among
 * the rows shown at first, else the list's first row; null without any
 * active contact. */
function exampleContact(contacts: readonly Contact[]): Contact | null {
  const sample = contacts.findIndex((contact) => contact.id === sampleContactId && !contact.archived);
  if (sample >= 0 && listedEarly(contacts, sample)) return contacts[sample];
  return firstListed(contacts);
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
