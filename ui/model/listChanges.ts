import type { Database } from "./types";

// A change builds a new list only where something changed, so that every
// record and list it leaves alone stays the same value.

type RecordList = "contacts" | "groups" | "events";

/** The list with each element as `change` gives it back; the very same list
 * when it gives back every element itself. */
export function mapChanged<T>(list: T[], change: (element: T) => T): T[] {
  let changed: T[] | undefined;
  for (let i = 0; i < list.length; i++) {
    const element = list[i];
    const next = change(element);
    if (next === element) continue;
    changed ??= list.slice();
    changed[i] = next;
  }
  return changed ?? list;
}

/** The database holding the list in place of its own; the very same database
 * when it holds that list already. */
export function withList<K extends RecordList>(db: Database, key: K, list: Database[K]): Database {
  return list === db[key] ? db : { ...db, [key]: list };
}

/** Where two lists part: the first place at which they differ, and the
 * ends of the runs they share at their end (compared by identity). */
export interface ListParting {
  start: number;
  beforeEnd: number;
  afterEnd: number;
}

export function listParting<T>(before: readonly T[], after: readonly T[]): ListParting {
  let start = 0;
  const shorter = Math.min(before.length, after.length);
  while (start < shorter && before[start] === after[start]) start++;
  let beforeEnd = before.length;
  let afterEnd = after.length;
  while (beforeEnd > start && afterEnd > start && before[beforeEnd - 1] === after[afterEnd - 1]) {
    beforeEnd--;
    afterEnd--;
  }
  return { start, beforeEnd, afterEnd };
}

/** One replacement that turns one list into another. */
export interface ListSplice<T> {
  start: number;
  deleteCount: number;
  insert: T[];
}

/** The one run of elements, between the runs that both lists share at their
 * start and at their end, that turns `before` into `after`. A change of a
 * few records gives a short run. */
export function identitySplice<T>(before: readonly T[], after: readonly T[]): ListSplice<T> {
  const { start, beforeEnd, afterEnd } = listParting(before, after);
  return { start, deleteCount: beforeEnd - start, insert: after.slice(start, afterEnd) };
}
