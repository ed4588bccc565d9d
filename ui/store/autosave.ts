// The one save chain of the running program. The data store tells it where
// to report; everything else only schedules and flushes.

import type { Database } from "../model";
import { saveDatabase } from "../storage";
import { changesBeingWorkedOut, changesWorkedOut } from "./changeSteps";
import { SaveChain } from "./saveChain";
import { rememberWrittenPhotos } from "./writtenPhotos";

export interface SaveReporter {
  saved(): void;
  failed(message: string): void;
}

let reporter: SaveReporter = { saved() {}, failed() {} };

export function reportSavesTo(target: SaveReporter): void {
  reporter = target;
}

const chain = new SaveChain({
  save: saveDatabase,
  starting: rememberWrittenPhotos,
  saved: () => reporter.saved(),
  failed: (message) => reporter.failed(message),
});

/** Remembers the database as the newest state to save; the save follows
 * 400 ms after the last call. */
export function scheduleSave(db: Database): void {
  chain.schedule(db);
}

/** Writes the pending state now. Completes with true when the last save
 * succeeded (or nothing has been saved yet), with false when it failed. A
 * bulk change still being worked out is waited for and written too. */
export function flushSave(): Promise<boolean> {
  return changesBeingWorkedOut() ? changesWorkedOut().then(() => chain.flush()) : chain.flush();
}
