import { newId } from "./database";
import { groupForName, joinedMembers } from "./groups";
import type { Database, Group } from "./types";

export interface MembershipAssignment {
  contactId: string;
  /** Group names as typed; matched regardless of letter case. */
  names: readonly string[];
  /** Only join the named groups and leave no group. Without it the contact
   * ends in exactly the named groups. */
  addOnly?: boolean;
}

/** The contacts that are to be in the groups of one name. */
export interface WantedGroup {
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
  wanted: ReadonlyMap<string, WantedGroup>,
  matched: ReadonlySet<string>,
  now: string,
): boolean {
  const before = groups.length;
  for (const [key, entry] of wanted) {
    if (matched.has(key)) continue;
    groups.push(groupForName(newId(), entry.name, entry.contactIds.slice(), now));
  }
  return groups.length > before;
}

/** Every group with the members that `membersOf` gives it (undefined for no
 * change), followed by a new group for every wanted name that no group
 * bears; the very same database when nothing changes. */
function regroup<W extends WantedGroup>(
  db: Database,
  wanted: ReadonlyMap<string, W>,
  now: string,
  membersOf: (group: Group, key: string, entry: W | undefined) => string[] | undefined,
): Database {
  const matched = new Set<string>();
  let changed = false;
  const groups = db.groups.map((group) => {
    const key = group.name.toLowerCase();
    const entry = wanted.get(key);
    if (entry !== undefined) matched.add(key);
    const contactIds = membersOf(group, key, entry);
    if (contactIds === undefined || contactIds === group.contactIds) return group;
    changed = true;
    return { ...group, contactIds, updatedAt: now };
  });

  const created = appendNewGroups(groups, wanted, matched, now);
  return changed || created ? { ...db, groups } : db;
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

  return regroup(db, wanted, now, (group, key, entry) => {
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
    // Those who named the group were not taken out above, so the list tells
    // whether they are in already.
    return entry === undefined ? contactIds : joinedMembers(contactIds ?? group.contactIds, entry.contactIds);
  });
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
  return joinGroupsByName(db, wanted, now);
}

/** The contacts of each wanted name join every group of that name (keyed
 * by the lower-cased name) and leave none; a group is made, spelled as
 * wanted, for each name that no group bears. Costs a pass over the groups
 * and the joining ids, however many contacts join. */
export function joinGroupsByName(db: Database, wanted: ReadonlyMap<string, WantedGroup>, now: string): Database {
  if (wanted.size === 0) return db;
  return regroup(db, wanted, now, (group, _key, entry) =>
    entry === undefined ? undefined : joinedMembers(group.contactIds, entry.contactIds),
  );
}
