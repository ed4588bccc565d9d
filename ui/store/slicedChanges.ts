// The changes that can span a whole large book: a bulk action over
// thousands of contacts, and an undo or a replace on a book of ten thousand
// contacts or more. Each is worked out in slices from the database the store
// holds when it is asked for, and taken in one update once worked out; when
// another change came first meanwhile, it is made at once from the database
// of that moment instead. Smaller ones are made at once.

import { runNow, type Database, type Steps } from "../model";
import { workOutInSlices } from "./changeSteps";
import { buildChange, undoSlotFor, type BookChange, type UndoUpdate } from "./changeWrapper";
import type { UndoSlot } from "./types";

/** From this many ids on, a bulk action is worked out in slices; below, at
 * once as any other change. */
export const steppedFromIds = 2000;
/** An undo or a replace is worked out in slices from this many contacts in
 * the book, before or after. */
export const steppedUndoFromContacts = 10_000;

/** What the sliced changes need of the store. */
export interface ChangeTaker {
  /** The database the store holds now. */
  db(): Database;
  take(change: BookChange, undo: UndoUpdate): void;
  /** `take` of a change that hands over a whole database, which the photo
   * URLs follow. */
  takeWhole(change: BookChange, undo: UndoUpdate): void;
}

type Take = (change: BookChange) => void;

function largeBook(before: Database, after: Database): boolean {
  return Math.max(before.contacts.length, after.contacts.length) >= steppedUndoFromContacts;
}

/** Makes the change from the store's database: at once unless `inSlices`.
 * Completes when the store holds it. */
function makeChange(
  store: ChangeTaker,
  label: string,
  build: (db: Database) => Steps<Database>,
  take: Take,
  inSlices: boolean,
): Promise<void> {
  const atOnce = () => take(buildChange(store.db(), label, (db) => runNow(build(db))));
  if (!inSlices) {
    atOnce();
    return Promise.resolve();
  }
  return workOutInSlices(
    label,
    store.db(),
    build,
    (worked) => (store.db() === worked.before ? take({ label, ...worked }) : atOnce()),
    atOnce,
  );
}

/** A bulk change over `count` contacts; with `withUndo` it fills the undo
 * slot. Completes when the store holds it. */
export function bulkChange(
  store: ChangeTaker,
  count: number,
  label: string,
  withUndo: boolean,
  build: (db: Database) => Steps<Database>,
): Promise<void> {
  const take: Take = (change) => store.take(change, withUndo ? undoSlotFor(change) : {});
  return makeChange(store, label, build, take, count >= steppedFromIds);
}

/** The database in place of the store's; with `withUndo` the change fills
 * the undo slot. Completes when the store holds it. */
export function replaceBook(store: ChangeTaker, db: Database, label: string, withUndo: boolean): Promise<void> {
  const take: Take = (change) => store.takeWhole(change, withUndo ? undoSlotFor(change) : {});
  const build = function* () {
    return db;
  };
  return makeChange(store, label, build, take, largeBook(store.db(), db));
}

/** The undo slot whose undo is being worked out, so that a second ⌘Z
 * meanwhile does not start it again. */
let undoBeingWorkedOut: UndoSlot | null = null;

/** Puts the slot's database back as a change of its own, which empties the
 * slot. */
export function undoToSlot(store: ChangeTaker, slot: UndoSlot): void {
  if (slot === undoBeingWorkedOut) return;
  const label = `Zurückgenommen: ${slot.label}`;
  const take: Take = (change) => store.takeWhole(change, { undo: null });
  const build = function* () {
    return slot.db;
  };
  if (!largeBook(store.db(), slot.db)) {
    void makeChange(store, label, build, take, false);
    return;
  }
  undoBeingWorkedOut = slot;
  void makeChange(store, label, build, take, true).finally(() => {
    if (undoBeingWorkedOut === slot) undoBeingWorkedOut = null;
  });
}
