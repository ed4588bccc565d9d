import { colorForName } from "./colors";
import { newId } from "./database";
import type { Database, Group } from "./types";

export interface MembershipAssignment {
  contactId: string;
  /** Group names as typed; matched regardless of letter case. */
  names: readonly string[];
  /** Only join the named groups and leave no group. Without it the contact
   * ends in exactly the named groups. */
  addOnly?: boolean;
}

interface WantedGroup {
  /** The first spelling met, or the last one, as the operation says. */
  name: string;
  contactIds: string[];
}

interface ListedContact {
  /** Lower-cased names of the groups the contact is to be in. */
  keys: Set<string>;
  /** Whether it is to leave the groups it did not name. */
  exact: boolean;
}

interface NamedGroup extends WantedGroup {
  members: Set<string>;
}

function want(wanted: Map<string, NamedGroup>, key: string, name: string, contactId: string): void {
  let entry = wanted.get(key);
  if (entry === undefined) {
    entry = { name, contactIds: [], members: new Set() };
    wanted.set(key, entry);
  }
  if (!entry.members.has(contactId)) {
    entry.members.add(contactId);
    entry.contactIds.push(contactId);
  }
}

/** Appends a group for every wanted name that matched no group; true when
 * there was any. */
function appendNewGroups(
  groups: Group[],
  wanted: Map<string, WantedGroup>,
  matched: ReadonlySet<string>,
  now: string,
): boolean {
  const before = groups.length;
  for (const [key, entry] of wanted) {
    if (matched.has(key)) continue;
    groups.push({
      id: newId(),
      name: entry.name,
      color: colorForName(entry.name),
      contactIds: entry.contactIds.slice(),
      createdAt: now,
      updatedAt: now,
    });
  }
  return groups.length > before;
}

/** Makes every listed contact a member of the groups named for it, creating
 * groups that do not exist yet. An exact assignment also takes the contact
 * out of every group it did not name; an add-only one takes it out of none.
 * A contact listed twice gets the names of both, each group once. Contacts
 * that are not listed keep their memberships. */
export function setGroupMemberships(
  db: Database,
  assignments: readonly MembershipAssignment[],
  now: string,
): Database {
  if (assignments.length === 0) return db;

  const wanted = new Map<string, NamedGroup>();
  const listed = new Map<string, ListedContact>();
  for (const { contactId, names, addOnly } of assignments) {
    let contact = listed.get(contactId);
    if (contact === undefined) {
      contact = { keys: new Set(), exact: false };
      listed.set(contactId, contact);
    }
    if (addOnly !== true) contact.exact = true;
    for (const typed of names) {
      const name = typed.trim();
      if (name === "") continue;
      const key = name.toLowerCase();
      contact.keys.add(key);
      want(wanted, key, name, contactId);
    }
  }

  const matched = new Set<string>();
  let changed = false;
  const groups = db.groups.map((group) => {
    const key = group.name.toLowerCase();
    const entry = wanted.get(key);
    if (entry !== undefined) matched.add(key);

    // Built only when something changes, so untouched groups cost one pass.
    let contactIds: string[] | undefined;
    for (let i = 0; i < group.contactIds.length; i++) {
      const id = group.contactIds[i];
      const contact = listed.get(id);
      if (contact !== undefined && contact.exact && !contact.keys.has(key)) {
        contactIds ??= group.contactIds.slice(0, i);
      } else {
        contactIds?.push(id);
      }
    }
    if (entry !== undefined) {
      // Those who named the group were not taken out above, so the stored
      // members tell who is in already.
      const members = new Set(group.contactIds);
      for (const id of entry.contactIds) {
        if (members.has(id)) continue;
        members.add(id);
        contactIds ??= group.contactIds.slice();
        contactIds.push(id);
      }
    }
    if (contactIds === undefined) return group;
    changed = true;
    return { ...group, contactIds, updatedAt: now };
  });

  const created = appendNewGroups(groups, wanted, matched, now);
  return changed || created ? { ...db, groups } : db;
}

/** Adds the contacts to the named groups, creating those that do not exist,
 * and takes nobody out. A name typed twice in other letter case counts once,
 * spelled as typed last. */
export function addToGroupsByName(
  db: Database,
  contactIds: readonly string[],
  names: readonly string[],
  now: string,
): Database {
  const spellings = new Map<string, string>();
  for (const typed of names) {
    const name = typed.trim();
    if (name !== "") spellings.set(name.toLowerCase(), name);
  }
  if (spellings.size === 0 || contactIds.length === 0) return db;
  const ids = [...new Set(contactIds)];

  const wanted = new Map<string, WantedGroup>();
  for (const [key, name] of spellings) wanted.set(key, { name, contactIds: ids });

  const matched = new Set<string>();
  let changed = false;
  const groups = db.groups.map((group) => {
    const key = group.name.toLowerCase();
    if (!wanted.has(key)) return group;
    matched.add(key);
    const members = new Set(group.contactIds);
    let contactIds: string[] | undefined;
    for (const id of ids) {
      if (members.has(id)) continue;
      contactIds ??= group.contactIds.slice();
      contactIds.push(id);
    }
    if (contactIds === undefined) return group;
    changed = true;
    return { ...group, contactIds, updatedAt: now };
  });

  const created = appendNewGroups(groups, wanted, matched, now);
  return changed || created ? { ...db, groups } : db;
}
