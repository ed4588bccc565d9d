// Pure changes of groups.

import { renameGroup, type Database, type Group } from "../model";
import { patchRecord, updateById } from "./records";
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
  if (group.description === undefined) delete group.description;
  return group;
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
  const withFields = patched === db.groups ? db : { ...db, groups: patched };
  const name = typeof fields.name === "string" ? fields.name.trim() : "";
  if (name === "") return { db: withFields, mergedFrom: null };
  return renameGroup(withFields, id, name, now);
}

/** The group leaves the list and every event's invitations. Events keep
 * their `updatedAt`; the contacts stay. */
export function removeGroup(db: Database, id: string): Database {
  const groups = db.groups.filter((group) => group.id !== id);
  if (groups.length === db.groups.length) return db;
  let eventsChanged = false;
  const events = db.events.map((event) => {
    if (!event.attendees.some((a) => a.groupId === id)) return event;
    eventsChanged = true;
    return { ...event, attendees: event.attendees.filter((a) => a.groupId !== id) };
  });
  return { ...db, groups, events: eventsChanged ? events : db.events };
}

/** The members followed by the given ids not yet among them, each once, in
 * the given order. */
export function addMembers(db: Database, groupId: string, ids: readonly string[], now: string): Database {
  const groups = updateById(
    db.groups,
    groupId,
    (group) => {
      const members = new Set(group.contactIds);
      const contactIds = group.contactIds.slice();
      for (const id of ids) {
        if (members.has(id)) continue;
        members.add(id);
        contactIds.push(id);
      }
      return { contactIds };
    },
    now,
  );
  return groups === db.groups ? db : { ...db, groups };
}

export function removeMember(db: Database, groupId: string, contactId: string, now: string): Database {
  const groups = updateById(
    db.groups,
    groupId,
    (group) => ({ contactIds: group.contactIds.filter((id) => id !== contactId) }),
    now,
  );
  return groups === db.groups ? db : { ...db, groups };
}

/** In every listed group the listed contacts leave the members; a group that
 * loses somebody gets the time. */
export function removeFromGroups(
  db: Database,
  contactIds: ReadonlySet<string>,
  groupIds: ReadonlySet<string>,
  now: string,
): Database {
  let changed = false;
  const groups = db.groups.map((group) => {
    if (!groupIds.has(group.id)) return group;
    const kept = group.contactIds.filter((id) => !contactIds.has(id));
    if (kept.length === group.contactIds.length) return group;
    changed = true;
    return patchRecord(group, { contactIds: kept }, now);
  });
  return changed ? { ...db, groups } : db;
}
