// Where the records of a repaired file stand, as the repair found out on its
// way: each contact's position in the contacts and each group's members as
// positions. The contact list would otherwise look every id up once more
// right after the repair did, at the start of a large book.

import type { Contact, Group } from "./types";

export interface RepairedIndex {
  /** Contact id → position in the contacts it was made for. */
  positionOf: ReadonlyMap<string, number>;
  /** Each group's members as positions, in the order of its ids. */
  members: ReadonlyMap<Group, Int32Array>;
}

const indexes = new WeakMap<readonly Contact[], RepairedIndex>();
const membersByPositions = new WeakMap<ReadonlyMap<string, number>, ReadonlyMap<Group, Int32Array>>();

export function keepRepairedIndex(contacts: readonly Contact[], index: RepairedIndex): void {
  indexes.set(contacts, index);
  membersByPositions.set(index.positionOf, index.members);
}

/** The index the repair made for exactly these contacts, if any. */
export function repairedIndexOf(contacts: readonly Contact[]): RepairedIndex | undefined {
  return indexes.get(contacts);
}

/** The members of the repaired groups, for positions that are a repaired
 * index's own. */
export function repairedMembersOf(positionOf: ReadonlyMap<string, number>): ReadonlyMap<Group, Int32Array> | undefined {
  return membersByPositions.get(positionOf);
}
