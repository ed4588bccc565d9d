// The page's side of the worker's copy of the address book: after the first
// import, only the records that changed since are sent. Records are never
// changed in place, so a record that is the same value is unchanged.

import { identitySplice, type Contact, type Database, type DistinctPersonSet, type Group } from "../../model";
import { inParts } from "./parts";
import type { BookEdit, ListEdit } from "./protocol";

/** Gives the page its turn between two parts: each part's copying into the
 * message takes a few milliseconds. */
export const nextTurn = (): Promise<void> => new Promise((resolve) => setTimeout(resolve, 0));

/** The edits that turn one list into the other, their inserted records in
 * parts. */
function editsBetween<T>(before: readonly T[], after: readonly T[], weight: (record: T) => number): ListEdit<T>[] {
  const { start, deleteCount, insert } = identitySplice(before, after);
  if (deleteCount === 0 && insert.length === 0) return [];
  const parts = inParts(insert, weight);
  if (parts.length === 0) return [{ start, deleteCount, insert: [] }];
  let at = start;
  return parts.map((part, i) => {
    const edit = { start: at, deleteCount: i === 0 ? deleteCount : 0, insert: part };
    at += part.length;
    return edit;
  });
}

// A group weighs by its members: one of 50,000 makes a part of its own.
const groupWeight = (group: Group): number => 1 + group.contactIds.length / 25;

export class BookSync {
  private contacts: readonly Contact[] = [];
  private groups: readonly Group[] = [];
  private sets: readonly DistinctPersonSet[] | null = null;

  /** Posts what changed since the last call, one part at a time. */
  async send(db: Database, post: (edits: BookEdit[]) => void): Promise<void> {
    const edits: BookEdit[] = [
      ...editsBetween(this.contacts, db.contacts, () => 1).map((edit): BookEdit => ({ part: "contacts", edit })),
      ...editsBetween(this.groups, db.groups, groupWeight).map((edit): BookEdit => ({ part: "groups", edit })),
    ];
    if (db.distinctPersons !== this.sets) edits.push({ part: "distinctPersons", sets: db.distinctPersons });
    this.contacts = db.contacts;
    this.groups = db.groups;
    this.sets = db.distinctPersons;
    for (let i = 0; i < edits.length; i++) {
      if (i > 0) await nextTurn();
      post([edits[i]]);
    }
  }
}
