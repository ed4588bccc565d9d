// A change over thousands of contacts (slicedChanges.ts says which) is
// worked out a slice at a time before the store takes it: the new database,
// then its difference, then its history entry with the entry's line for the
// log, then what the views prepare for it. The store then takes them in one
// update that costs no more than a small change, so the page keeps drawing
// and taking input meanwhile. A save waits for the changes still being
// worked out, so that closing the window right after a bulk action loses
// nothing.

import type { FittedEntry, HistoryChange } from "../history";
import { diffDatabasesSteps, recordedEntrySteps } from "../history";
import { pauseForPage, runInSlices, type Database, type Pause, type Steps } from "../model";

const running = new Set<Promise<void>>();

/** Work that a view does for a database before the store takes it, in
 * slices, so that the view's first render of it finds that work done. */
export type BookPreparation = (db: Database) => Promise<void>;

const preparations = new Set<BookPreparation>();

/** Has `prepare` run for every database that the store takes after a change
 * worked out in slices, and for the book of the start; the returned function
 * ends that. */
export function prepareEachBook(prepare: BookPreparation): () => void {
  preparations.add(prepare);
  return () => preparations.delete(prepare);
}

/** Runs the preparations for the database. One that fails costs only its
 * head start: the view then works it out when it renders. */
export async function prepareBook(db: Database): Promise<void> {
  for (const prepare of [...preparations]) {
    try {
      await prepare(db);
    } catch (error) {
      console.error("Ansicht ließ sich nicht vorbereiten:", error);
    }
  }
}

/** Completes once every change being worked out has been taken by the
 * store (or has failed). */
export function changesWorkedOut(): Promise<void> {
  return running.size === 0 ? Promise.resolve() : Promise.all([...running]).then(() => undefined);
}

export function changesBeingWorkedOut(): boolean {
  return running.size > 0;
}

export interface WorkedOutChange {
  /** The database the change was built from. */
  before: Database;
  after: Database;
  /** The difference of the two, for the history. */
  changes: HistoryChange[];
  /** The history entry of the change under its label; null without changes. */
  entry: FittedEntry | null;
}

/** Works the change labelled `label` out from `before` in slices, then
 * hands it to `take`, which the store runs in one update. When working it
 * out fails, `atOnce` makes the change in one go instead, so that it is not
 * lost; a failure of that is logged. */
export function workOutInSlices(
  label: string,
  before: Database,
  build: (db: Database) => Steps<Database>,
  take: (change: WorkedOutChange) => void,
  atOnce: () => void,
  pause?: Pause,
): Promise<void> {
  const work: Promise<void> = (async () => {
    let worked: WorkedOutChange;
    try {
      // Not in the task of the click that asked for it, which has its own
      // render to do.
      await (pause ?? pauseForPage)();
      const after = await runInSlices(build(before), pause);
      const changes = await runInSlices(diffDatabasesSteps(before, after), pause);
      const entry = await runInSlices(recordedEntrySteps(label, changes), pause);
      await prepareBook(after);
      worked = { before, after, changes, entry };
    } catch (error) {
      console.error("Änderung ließ sich nicht in Schritten ausführen:", error);
      atOnce();
      return;
    }
    take(worked);
  })()
    .catch((error: unknown) => console.error("Änderung konnte nicht ausgeführt werden:", error))
    .finally(() => running.delete(work));
  running.add(work);
  return work;
}
