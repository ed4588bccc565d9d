// The day's backup that each start writes, and word of when it has ended:
// the start writes it after the first rows are drawn, so a backups panel
// that is open by then has listed the folder without it. A backup that a
// full disk kept from being written is tried again after each save that
// succeeds that day, with the database of the start.

import { create } from "zustand";
import { errorMessage } from "../history";
import type { Database } from "../model";
import { todayLocalDate, writeDailyBackup } from "../storage";

interface StartBackupState {
  /** How many of this run's daily backups have ended, written or not. */
  ended: number;
  /** Why the day's backup could not be written, until a later try writes
   * it or the day is over. */
  failed: string | null;
}

export const useStartBackup = create<StartBackupState>(() => ({ ended: 0, failed: null }));

/** The start's database and its day, while that day's backup is missing. */
let missing: { db: Database; day: string } | null = null;
/** Set while a backup is being written. */
let writing = false;

/** Writes the day's backup and thins the older ones (it never fails), then
 * tells the readers of `useStartBackup`. */
export async function startDailyBackup(db: Database): Promise<void> {
  const day = todayLocalDate();
  writing = true;
  try {
    const failure = await writeDailyBackup(db);
    missing = failure === null ? null : { db, day };
    useStartBackup.setState((state) => ({ ended: state.ended + 1, failed: failure === null ? null : errorMessage(failure.error) }));
  } finally {
    writing = false;
  }
}

/** After a save that succeeded: the day's backup that failed is written
 * now, once at a time; after its day, it is given up. */
export function retryDailyBackup(): void {
  if (missing === null || writing) return;
  if (missing.day !== todayLocalDate()) {
    console.error("Tagesbackup nicht nachgeholt:", `Der Tag ${missing.day} ist vorbei.`);
    missing = null;
    useStartBackup.setState({ failed: null });
    return;
  }
  void startDailyBackup(missing.db);
}
