// Pure changes of groups.

import { joinedMembers, mapChanged, renameGroup, withList, type Database, type Group, type Steps } from "../model";
import { dropEmptyFields, patchRecord, updateById, withoutId } from "./records";
import type { GroupFields, NewGroupFields } from "./types";

export function newGroup(fields: NewGroupFields, id: string, now: string): Group {
  const group: Group = {
    id,
    name: fields.name,
    description: fields.description,
    color: fields.color,
    contactIds: fields.contactIds === undefined ? [] : fields.contactIds.slice(),
    createdAt: now,
    updatedAt: now,
  };
  return dropEmptyFields(group, ["description"]);
}

export interface GroupUpdate {
  db: Database;
  /** The stored name of the group that the rename merged in, or null. */
  mergedFrom: string | null;
}

/** The fields other than the name, then the rename, which merges in another
 * group of the new name in any letter case. */
export function updateGroupFields(db: Database, id: string, fields: GroupFields, now: string): GroupUpdate {
  const patched = updateById(db.groups, id, { description: fields.description, color: fields.color }, now);
  const withFields = withList(db, "groups", patched);
  const name = typeof fields.name === "string" ? fields.name.trim() : "";
  if (name === "") return { db: withFields, mergedFrom: null };
  return renameGroup(withFields, id, name, now);
}

/** The group leaves the list and every event's invitations. Events keep
 * their `updatedAt`; the contacts stay. */
export function removeGroup(db: Database, id: string): Database {
  const groups = withoutId(db.groups, id);
  if (groups === db.groups) return db;
  const events = mapChanged(db.events, (event) =>
    event.attendees.some((a) => a.groupId === id)
      ? { ...event, attendees: event.attendees.filter((a) => a.groupId !== id) }
      : event,
  );
  return { ...db, groups, events };
}

/** The members followed by the given ids not yet among them, each once, in
 * the given order. */
export function addMembers(db: Database, groupId: string, ids: readonly string[], now: string): Database {
  const added = new Set(ids);
  const groups = updateById(db.groups, groupId, (group) => ({ contactIds: joinedMembers(group.contactIds, added) }), now);
  return withList(db, "groups", groups);
}

export function removeMember(db: Database, groupId: string, contactId: string, now: string): Database {
  const groups = updateById(
    db.groups,
    groupId,
    (group) => ({ contactIds: group.contactIds.filter((id) => id !== contactId) }),
    now,
  );
  return withList(db, "groups", groups);
}

/** Every listed group with the members that `members` gives it: one whose
 * members come back as the same list stays as it is, the others get the
 * time. A yield after each listed group: each costs a pass over its members
 * and the given contacts. */
function* withMembersOfSteps(
  db: Database,
  groupIds: ReadonlySet<string>,
  now: string,
  members: (contactIds: string[]) => string[],
): Steps<Database> {
  let groups: Group[] | undefined;
  for (let i = 0; i < db.groups.length; i++) {
    const group = db.groups[i];
    if (!groupIds.has(group.id)) continue;
    const contactIds = members(group.contactIds);
    if (contactIds !== group.contactIds) {
      groups ??= db.groups.slice();
      groups[i] = patchRecord(group, { contactIds }, now);
    }
    yield;
  }
  return groups === undefined ? db : withList(db, "groups", groups);
}

/** Every listed group gains the listed contacts it lacks; a group that
 * gains nobody stays as it is. */
export function addToGroupsSteps(
  db: Database,
  contactIds: ReadonlySet<string>,
  groupIds: ReadonlySet<string>,
  now: string,
): Steps<Database> {
  return withMembersOfSteps(db, groupIds, now, (members) => joinedMembers(members, contactIds));
}

/** In every listed group the listed contacts leave the members; a group that
 * loses somebody gets the time. */
export function removeFromGroupsSteps(
  db: Database,
  contactIds: ReadonlySet<string>,
  groupIds: ReadonlySet<string>,
  now: string,
): Steps<Database> {
  return withMembersOfSteps(db, groupIds, now, (members) => {
    const kept = members.filter((id) => !contactIds.has(id));
    return kept.length === members.length ? members : kept;
  });
}
