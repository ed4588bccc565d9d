// The page's side of the worker's copy of the address book: after the first
// import, only the records that changed since are sent. Records are never
// changed in place, so a record that is the same value is unchanged.

import { identitySplice, type Contact, type Database, type DistinctPersonSet, type Group } from "../../model";
import { inParts } from "./parts";
import type { BookEdit } from "./protocol";

/** The time the page spends on writing parts before it takes its turn. */
const turnMs = 8;

const nextTurn = (): Promise<void> => new Promise((resolve) => setTimeout(resolve, 0));

/** The replacement that turns one list into the other, as edits whose
 * inserted records come in parts; each edit's text is written when it is
 * sent. */
function editsBetween<T>(part: "contacts" | "groups", before: readonly T[], after: readonly T[], weight: (record: T) => number): (() => BookEdit)[] {
  const { start, deleteCount, insert } = identitySplice(before, after);
  if (deleteCount === 0 && insert.length === 0) return [];
  const parts = inParts(insert, weight);
  if (parts.length === 0) return [() => ({ part, start, deleteCount, records: "[]" })];
  let at = start;
  return parts.map((records, i) => {
    const edit: BookEdit = { part, start: at, deleteCount: i === 0 ? deleteCount : 0, records: "" };
    at += records.length;
    return () => ({ ...edit, records: JSON.stringify(records) });
  });
}

// A group weighs by its members: one of 50,000 makes a part of its own.
const groupWeight = (group: Group): number => 1 + group.contactIds.length / 25;

export class BookSync {
  private contacts: readonly Contact[] = [];
  private groups: readonly Group[] = [];
  private sets: readonly DistinctPersonSet[] | null = null;
  /** The sends, one after the other: the edits of one are worked out
   * against the lists the one before it has sent whole. */
  private sending: Promise<void> = Promise.resolve();

  /** Posts what changed since the last call, giving the page its turn
   * between parts; after the parts of every earlier call. */
  send(db: Database, post: (edits: BookEdit[]) => void): Promise<void> {
    const sent = this.sending.then(() => this.sendNow(db, post));
    this.sending = sent.catch(() => {});
    return sent;
  }

  private async sendNow(db: Database, post: (edits: BookEdit[]) => void): Promise<void> {
    const edits = [...editsBetween("contacts", this.contacts, db.contacts, () => 1), ...editsBetween("groups", this.groups, db.groups, groupWeight)];
    if (db.distinctPersons !== this.sets) {
      const sets = db.distinctPersons;
      edits.push(() => ({ part: "distinctPersons", sets }));
    }
    this.contacts = db.contacts;
    this.groups = db.groups;
    this.sets = db.distinctPersons;
    let turnStart = performance.now();
    for (const edit of edits) {
      if (performance.now() - turnStart > turnMs) {
        await nextTurn();
        turnStart = performance.now();
      }
      post([edit()]);
    }
  }
}
