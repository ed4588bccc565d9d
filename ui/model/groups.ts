import { remapAttendees } from "./attendees";
import { compareGerman } from "./collation";
import { colorForName } from "./colors";
import { mapChanged } from "./listChanges";
import type { Attendee, Contact, Database, Event, Group } from "./types";

export interface GroupSize {
  group: Group;
  /** Members that are not archived. */
  count: number;
}

export interface RenameResult {
  db: Database;
  /** The stored name of the group merged into the renamed one, or null. */
  mergedFrom: string | null;
}

/** A new group for a name: the name's colour, the members given, the time
 * as both stamps. */
export function groupForName(id: string, name: string, contactIds: string[], now: string): Group {
  return { id, name, color: colorForName(name), contactIds, createdAt: now, updatedAt: now };
}

/** The members followed by those of the ids, each given once, that are not
 * among them yet, in the given order; the very same list when none is new. */
export function joinedMembers(members: string[], ids: Iterable<string>): string[] {
  const present = new Set(members);
  let joined: string[] | undefined;
  for (const id of ids) {
    if (present.has(id)) continue;
    joined ??= members.slice();
    joined.push(id);
  }
  return joined ?? members;
}

export function activeContactIds(contacts: readonly Contact[]): Set<string> {
  const ids = new Set<string>();
  for (const contact of contacts) if (!contact.archived) ids.add(contact.id);
  return ids;
}

/** The group's members among the ids, in member order. */
export function activeMembers(group: Group, activeIds: ReadonlySet<string>): string[] {
  return group.contactIds.filter((id) => activeIds.has(id));
}

export function activeMemberCount(group: Group, activeIds: ReadonlySet<string>): number {
  let count = 0;
  for (const id of group.contactIds) if (activeIds.has(id)) count++;
  return count;
}

/** The groups with their numbers of active members among the contacts given,
 * largest first, then by name in German order; ties keep their order. */
export function groupsBySize(groups: readonly Group[], contacts: readonly Contact[]): GroupSize[] {
  const activeIds = activeContactIds(contacts);
  const sizes = groups.map((group) => ({ group, count: activeMemberCount(group, activeIds) }));
  // Array sort is stable, so groups equal in both keys keep their order.
  return sizes.sort((a, b) => b.count - a.count || compareGerman(a.group.name, b.group.name));
}

/** Gives the group a new name. When another group already bears that name in
 * any letter case, that group is merged into this one: its members and its
 * invitations move over and it disappears. */
export function renameGroup(db: Database, groupId: string, newName: string, now: string): RenameResult {
  const name = newName.trim();
  const index = db.groups.findIndex((group) => group.id === groupId);
  if (index < 0 || name === "" || db.groups[index].name === name) return { db, mergedFrom: null };
  const group = db.groups[index];

  const key = name.toLowerCase();
  const otherIndex = db.groups.findIndex((other, i) => i !== index && other.name.toLowerCase() === key);
  if (otherIndex < 0) {
    const groups = db.groups.slice();
    groups[index] = { ...group, name, updatedAt: now };
    return { db: { ...db, groups }, mergedFrom: null };
  }
  const other = db.groups[otherIndex];

  const contactIds = joinedMembers(group.contactIds, new Set(other.contactIds));
  const renamed: Group = { ...group, name, contactIds, updatedAt: now };
  const groups: Group[] = [];
  for (let i = 0; i < db.groups.length; i++) {
    if (i === index) groups.push(renamed);
    else if (i !== otherIndex) groups.push(db.groups[i]);
  }

  const events = mapChanged(db.events, (event) =>
    event.attendees.some((attendee) => attendee.groupId === other.id)
      ? { ...event, attendees: moveInvitations(event, other.id, group.id), updatedAt: now }
      : event,
  );

  return { db: { ...db, groups, events }, mergedFrom: other.name };
}

function moveInvitations(event: Event, fromGroupId: string, toGroupId: string): Attendee[] {
  return remapAttendees(event.attendees, (attendee) =>
    attendee.groupId === fromGroupId ? { groupId: toGroupId } : attendee,
  );
}
