// Who is invited to an event: contacts invited directly, archived ones
// included, and the active members of the invited groups. Everything is
// looked up through Sets and Maps, so several large groups at tens of
// thousands of contacts cost one pass over each list.

import { activeMembers, type Contact, type Event, type Group } from "../../model";
import { sortedByName } from "../groups/nameOrder";

function directGuestIds(event: Event): Set<string> {
  const ids = new Set<string>();
  for (const attendee of event.attendees) if (attendee.contactId !== undefined) ids.add(attendee.contactId);
  return ids;
}

function invitedGroupIds(event: Event): Set<string> {
  const ids = new Set<string>();
  for (const attendee of event.attendees) if (attendee.groupId !== undefined) ids.add(attendee.groupId);
  return ids;
}

/** The ids of everyone invited: the direct invitations and the active
 * members of each invited group that exists, each id once. */
export function guestIds(event: Event, groupsById: ReadonlyMap<string, Group>, activeIds: ReadonlySet<string>): Set<string> {
  const ids = directGuestIds(event);
  for (const attendee of event.attendees) {
    if (attendee.groupId === undefined) continue;
    const group = groupsById.get(attendee.groupId);
    if (group === undefined) continue;
    for (const id of activeMembers(group, activeIds)) ids.add(id);
  }
  return ids;
}

/** How many existing contacts are invited: the event page's guest list
 * length. A direct invitation of a contact that is gone does not count. */
export function guestCount(
  event: Event,
  groupsById: ReadonlyMap<string, Group>,
  activeIds: ReadonlySet<string>,
  contactIds: ReadonlySet<string>,
): number {
  let count = 0;
  for (const id of guestIds(event, groupsById, activeIds)) if (contactIds.has(id)) count++;
  return count;
}

export function groupsByIdOf(groups: readonly Group[]): Map<string, Group> {
  return new Map(groups.map((group) => [group.id, group]));
}

export interface EventGuests {
  /** Contacts invited directly, archived ones included, in contact-list order. */
  direct: Contact[];
  directIds: ReadonlySet<string>;
  /** The invited groups in the order of the groups list. */
  groups: Group[];
  /** Everyone invited who exists, each once, by last name joined to first name. */
  guests: Contact[];
}

export function eventGuests(
  event: Event,
  contacts: readonly Contact[],
  groups: readonly Group[],
  activeIds: ReadonlySet<string>,
): EventGuests {
  const directIds = directGuestIds(event);
  const groupIds = invitedGroupIds(event);
  const invited = groups.filter((group) => groupIds.has(group.id));
  const everyone = guestIds(event, groupsByIdOf(invited), activeIds);
  return {
    direct: contacts.filter((contact) => directIds.has(contact.id)),
    directIds,
    groups: invited,
    guests: sortedByName(contacts.filter((contact) => everyone.has(contact.id))),
  };
}
