// The one save chain of the running program. The data store tells it where
// to report; everything else only schedules and flushes.

import { useHistoryStore } from "../history";
import type { Database } from "../model";
import { saveDatabase, saveRecoveredDatabase } from "../storage";
import { changesBeingWorkedOut, changesWorkedOut } from "./changeSteps";
import { SaveChain } from "./saveChain";
import { retryDailyBackup } from "./startBackup";
import { rememberWrittenPhotos } from "./writtenPhotos";

export interface SaveReporter {
  saved(): void;
  failed(message: string): void;
}

let reporter: SaveReporter = { saved() {}, failed() {} };

export function reportSavesTo(target: SaveReporter): void {
  reporter = target;
}

// Set while a database recovered from "data.json.bak" has not yet been
// saved: until one save has put a good "data.json" in place, the copy may be
// the only good file, and each save keeps it until then.
let recoveredFromCopy = false;

async function saveNewest(db: Database): Promise<void> {
  if (!recoveredFromCopy) return saveDatabase(db);
  await saveRecoveredDatabase(db);
  recoveredFromCopy = false;
}

const chain = new SaveChain({
  save: saveNewest,
  starting: rememberWrittenPhotos,
  saved: () => {
    reporter.saved();
    // A save that succeeds finds room on the disk: what a full disk kept
    // from the history and the day's backup follows now.
    useHistoryStore.getState().catchUp();
    retryDailyBackup();
  },
  failed: (message) => reporter.failed(message),
});

/** Remembers the database as the newest state to save; the save follows
 * 400 ms after the last call. */
export function scheduleSave(db: Database): void {
  chain.schedule(db);
}

/** Saves the database that loading read, when it differs from "data.json",
 * at once through the save chain: the usual autosave, with its banner and
 * retries when the disk is full, so the book shows whether or not the save
 * succeeds. */
export function saveLoadedDatabase(db: Database, recoveredFrom: "copy" | "elsewhere"): void {
  recoveredFromCopy = recoveredFrom === "copy";
  chain.schedule(db);
  void chain.flush();
}

/** Writes the pending state now. Completes with true when the last save
 * succeeded (or nothing has been saved yet), with false when it failed. A
 * bulk change still being worked out is waited for and written too. */
export function flushSave(): Promise<boolean> {
  return changesBeingWorkedOut() ? changesWorkedOut().then(() => chain.flush()) : chain.flush();
}
