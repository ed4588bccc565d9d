// Which of the groups that an import names a stored contact is not in yet.

import type { Group } from "../../model";

/** The names among `names` whose group the contact is not in, regardless of
 * letter case; empty names never count. */
export type GroupsToJoin = (contactId: string, names: readonly string[]) => string[];

const namedOnly = (names: readonly string[]): string[] => names.filter((name) => name.trim() !== "");

// Groups are replaced, never changed, as the contacts are: each group's
// members and each group list's names are worked out once.
const memberSets = new WeakMap<Group, Set<string>>();
const groupsByName = new WeakMap<readonly Group[], Map<string, Group[]>>();

function membersOf(group: Group): Set<string> {
  let members = memberSets.get(group);
  if (members === undefined) memberSets.set(group, (members = new Set(group.contactIds)));
  return members;
}

function byName(groups: readonly Group[]): Map<string, Group[]> {
  let named = groupsByName.get(groups);
  if (named === undefined) {
    named = new Map();
    for (const group of groups) {
      const key = group.name.toLowerCase();
      const list = named.get(key);
      if (list === undefined) named.set(key, [group]);
      else list.push(group);
    }
    groupsByName.set(groups, named);
  }
  return named;
}

/** Without the stored groups, every named group counts as one to join. */
export function groupsToJoin(groups: readonly Group[] | undefined): GroupsToJoin {
  if (groups === undefined) return (_, names) => namedOnly(names);
  const named = byName(groups);
  return (contactId, names) =>
    namedOnly(names).filter((name) => !named.get(name.trim().toLowerCase())?.some((group) => membersOf(group).has(contactId)));
}
