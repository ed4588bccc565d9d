import { recordsPerStep, runNow, type Contact, type Group, type Steps } from "../../model";
import { sortedByName } from "./nameOrder";

export interface GroupMembers {
  /** The members that are not archived, sorted by name. */
  members: Contact[];
  /** How many members rest in the archive. */
  restingCount: number;
}

/** Whether the group's members are read off the order of all contacts
 * (`contactsByName`) rather than sorted on their own. */
export function isLargeGroup(group: Group, contacts: readonly Contact[]): boolean {
  return group.contactIds.length * 4 >= contacts.length;
}

/** `byName`, all contacts in name order, is read for a large group. */
export function groupMembers(group: Group, contacts: readonly Contact[], byName: readonly Contact[] | null): GroupMembers {
  return runNow(groupMembersSteps(group, contacts, byName));
}

/** `groupMembers` as steps. */
export function* groupMembersSteps(group: Group, contacts: readonly Contact[], byName: readonly Contact[] | null): Steps<GroupMembers> {
  const memberIds = new Set(group.contactIds);
  yield;
  // A large group reads the remembered sorting of all contacts, so that
  // adding or removing members does not sort them again; a small one sorts
  // only its own. Both sorts are stable over the contact list, so the order
  // is the same.
  const large = byName !== null && isLargeGroup(group, contacts);
  const active: Contact[] = [];
  let restingCount = 0;
  let untilYield = recordsPerStep;
  for (const contact of large ? byName : contacts) {
    if (--untilYield === 0) {
      untilYield = recordsPerStep;
      yield;
    }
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
