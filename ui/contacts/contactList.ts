// The rows of the contact list at any size. Contacts are addressed by their
// position in `db.contacts`: the search marks positions (contactSearch.ts),
// the sort orders them (contactSort.ts), the group filter and the chips
// count over them here. So a keystroke marks each contact once and counts
// the chips without building sets of ids, and a change of sort only orders
// again and filters the marks. Sorting is stable, so filtering the sorted
// positions gives the same rows as sorting the filtered contacts.

import { compareGerman, repairedIndexOf, repairedMembersOf, runNow, type Contact, type Group, type GroupSize, type Steps } from "../model";

/** Where each contact stands in the contact list it was built from. */
export interface ContactPositions {
  contacts: readonly Contact[];
  positionOf: ReadonlyMap<string, number>;
  /** 1 for every contact that is not archived. */
  active: Uint8Array;
}

/** Contacts handled between two yields of the steps below: a few
 * milliseconds of plain loops. */
const contactsPerStep = 5000;

/** The positions of the contacts. The id index of `previous` is kept when
 * the ids stand in the same order, as after a change of some contacts'
 * fields: at 50,000 contacts it is the costly part. */
export function contactPositions(contacts: readonly Contact[], previous?: ContactPositions | null): ContactPositions {
  return runNow(contactPositionsSteps(contacts, previous));
}

/** `contactPositions`, yielding every few thousand contacts. */
export function* contactPositionsSteps(contacts: readonly Contact[], previous?: ContactPositions | null): Steps<ContactPositions> {
  const active = new Uint8Array(contacts.length);
  for (let i = 0; i < contacts.length; i++) {
    if (!contacts[i].archived) active[i] = 1;
    if (i % contactsPerStep === contactsPerStep - 1) yield;
  }
  if (previous != null && (yield* replacedInPlaceSteps(previous.contacts, contacts)) !== null) {
    return { contacts, positionOf: previous.positionOf, active };
  }
  const repaired = repairedIndexOf(contacts);
  if (repaired !== undefined) return { contacts, positionOf: repaired.positionOf, active };
  const positionOf = new Map<string, number>();
  for (let i = 0; i < contacts.length; i++) {
    positionOf.set(contacts[i].id, i);
    if (i % contactsPerStep === contactsPerStep - 1) yield;
  }
  return { contacts, positionOf, active };
}

/** The places where `after` holds another record for the same contact as
 * `before` (a change of some contacts' fields), or null when contacts came,
 * went or moved. */
export function replacedInPlace(before: readonly Contact[], after: readonly Contact[]): Int32Array | null {
  return runNow(replacedInPlaceSteps(before, after));
}

/** `replacedInPlace`, yielding every few thousand contacts. */
export function* replacedInPlaceSteps(before: readonly Contact[], after: readonly Contact[]): Steps<Int32Array | null> {
  if (before.length !== after.length) return null;
  const replaced: number[] = [];
  for (let i = 0; i < after.length; i++) {
    if (i % contactsPerStep === contactsPerStep - 1) yield;
    if (before[i] === after[i]) continue;
    if (before[i].id !== after[i].id) return null;
    replaced.push(i);
  }
  return Int32Array.from(replaced);
}

/** Member positions already worked out, by group record. */
export interface KnownMembers {
  get(group: Group): Int32Array | undefined;
}

/** Each group's members as positions, in member order; ids of contacts that
 * do not exist are left out. */
export function memberPositions(
  groups: readonly Group[],
  positions: Pick<ContactPositions, "positionOf">,
  previous?: KnownMembers,
): Map<Group, Int32Array> {
  return runNow(memberPositionsSteps(groups, positions, previous));
}

/** `memberPositions`, yielding every few thousand members. */
export function* memberPositionsSteps(
  groups: readonly Group[],
  positions: Pick<ContactPositions, "positionOf">,
  previous?: KnownMembers,
): Steps<Map<Group, Int32Array>> {
  const members = new Map<Group, Int32Array>();
  // The repair placed the members of the groups it made with these positions.
  const repaired = repairedMembersOf(positions.positionOf);
  let looked = 0;
  for (const group of groups) {
    // Records are never changed in place: a group that is the same record
    // has the same members.
    const kept = previous?.get(group) ?? repaired?.get(group);
    if (kept !== undefined) {
      members.set(group, kept);
      continue;
    }
    const list: number[] = [];
    for (const id of group.contactIds) {
      const position = positions.positionOf.get(id);
      if (position !== undefined) list.push(position);
      if (++looked === contactsPerStep) {
        looked = 0;
        yield;
      }
    }
    members.set(group, Int32Array.from(list));
  }
  return members;
}

/** Contact id → the groups that list it, in the order of the groups. */
export function groupsByContact(groups: readonly Group[]): Map<string, Group[]> {
  const index = new Map<string, Group[]>();
  for (const group of groups) {
    for (const id of group.contactIds) {
      const listed = index.get(id);
      if (listed === undefined) index.set(id, [group]);
      else if (listed[listed.length - 1] !== group) listed.push(group);
    }
  }
  return index;
}

/** The groups of the filter that still exist, in the order of the groups. */
export function existingActiveGroups(groups: readonly Group[], activeGroups: ReadonlySet<string>): Group[] {
  if (activeGroups.size === 0) return [];
  return groups.filter((group) => activeGroups.has(group.id));
}

/** The result in sorted order: the positions that the search keeps and,
 * when groups are active, that every one of them lists and that are not
 * archived. */
export function resultPositions(
  positions: ContactPositions,
  sorted: Int32Array,
  mask: Uint8Array,
  activeGroups: readonly Group[],
  members: ReadonlyMap<Group, Int32Array>,
): Int32Array {
  let keep = mask;
  if (activeGroups.length > 0) {
    const size = positions.contacts.length;
    const listed = new Uint32Array(size);
    for (const group of activeGroups) for (const position of members.get(group) ?? []) listed[position]++;
    keep = new Uint8Array(size);
    for (let i = 0; i < size; i++) {
      if (mask[i] === 1 && listed[i] === activeGroups.length && positions.active[i] === 1) keep[i] = 1;
    }
  }
  let count = 0;
  for (let i = 0; i < sorted.length; i++) count += keep[sorted[i]];
  const result = new Int32Array(count);
  let next = 0;
  for (let i = 0; i < sorted.length; i++) if (keep[sorted[i]] === 1) result[next++] = sorted[i];
  return result;
}

/** The chips' numbers: each group's members that the search keeps and that
 * are not archived, largest first, then by name in German order. */
export function groupSizes(
  positions: ContactPositions,
  groups: readonly Group[],
  mask: Uint8Array,
  members: ReadonlyMap<Group, Int32Array>,
): GroupSize[] {
  const active = positions.active;
  const sizes = groups.map((group) => {
    let count = 0;
    const list = members.get(group);
    if (list !== undefined) for (let i = 0; i < list.length; i++) count += mask[list[i]] & active[list[i]];
    return { group, count };
  });
  return sizes.sort((a, b) => b.count - a.count || compareGerman(a.group.name, b.group.name));
}

export function contactsAt(contacts: readonly Contact[], positions: Int32Array, count = positions.length): Contact[] {
  const end = Math.min(count, positions.length);
  const list: Contact[] = new Array(end);
  for (let i = 0; i < end; i++) list[i] = contacts[positions[i]];
  return list;
}
