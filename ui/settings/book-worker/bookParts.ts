// A database cut into parts for the way from the worker to the page and put
// together again there: each part is taken in a task of its own, which
// costs the page a frame's share at most, where a whole book of 50,000
// contacts in one message would hold it for longer.

import { weightedParts, type Database } from "../../model";
import type { BookList } from "./protocol";

/** About this many contacts, group members, attendees or ids in one part. */
export const partWeight = 2_000;

const weightOf: Record<BookList, (item: unknown) => number> = {
  contacts: () => 1,
  groups: (group) => 1 + ((group as { contactIds?: unknown[] }).contactIds?.length ?? 0),
  events: (event) => 1 + ((event as { attendees?: unknown[] }).attendees?.length ?? 0),
  distinctPersons: (set) => (set as unknown[]).length,
};

export const bookLists: readonly BookList[] = ["contacts", "groups", "events", "distinctPersons"];

/** The parts of the database's lists, in list order; a list without items
 * gives none. */
export function* bookParts(db: Database): Generator<{ list: BookList; items: unknown[] }> {
  for (const list of bookLists) {
    for (const items of weightedParts(db[list] as unknown[], weightOf[list], partWeight)) yield { list, items };
  }
}

/** The lists as the parts arrive. */
export class BookAssembly {
  private readonly lists: Record<BookList, unknown[]> = { contacts: [], groups: [], events: [], distinctPersons: [] };

  add(list: BookList, items: unknown[]): void {
    const into = this.lists[list];
    for (const item of items) into.push(item);
  }

  /** The database, in the key order of the repair's own. */
  database(version: number): Database {
    const { contacts, groups, events, distinctPersons } = this.lists;
    return { version, contacts, groups, events, distinctPersons } as Database;
  }
}
