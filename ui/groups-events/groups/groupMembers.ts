import type { Contact, Group } from "../../model";
import { contactsByName, sortedByName } from "./nameOrder";

export interface GroupMembers {
  /** The members that are not archived, sorted by name. */
  members: Contact[];
  /** How many members rest in the archive. */
  restingCount: number;
}

export function groupMembers(group: Group, contacts: readonly Contact[]): GroupMembers {
  const memberIds = new Set(group.contactIds);
  // A large group reads the remembered sorting of all contacts, so that
  // adding or removing members does not sort them again; a small one sorts
  // only its own. Both sorts are stable over the contact list, so the order
  // is the same.
  const large = memberIds.size * 4 >= contacts.length;
  const active: Contact[] = [];
  let restingCount = 0;
  for (const contact of large ? contactsByName(contacts) : contacts) {
    if (!memberIds.has(contact.id)) continue;
    if (contact.archived) restingCount++;
    else active.push(contact);
  }
  return { members: large ? active : sortedByName(active), restingCount };
}

/** "2 im Archiv, kommen beim Zurückholen wieder"; null when none rests. */
export function archiveNote(restingCount: number): string | null {
  if (restingCount <= 0) return null;
  return `${restingCount} im Archiv, ${restingCount === 1 ? "kommt" : "kommen"} beim Zurückholen wieder`;
}
