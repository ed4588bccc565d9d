// The day's backup that each start writes, and word of when it has ended:
// the start writes it after the first rows are drawn, so a backups panel
// that is open by then has listed the folder without it.

import { create } from "zustand";
import type { Database } from "../model";
import { writeDailyBackup } from "../storage";

interface StartBackupState {
  /** How many of this run's daily backups have ended, written or not. */
  ended: number;
}

export const useStartBackup = create<StartBackupState>(() => ({ ended: 0 }));

/** Writes the day's backup and thins the older ones (it never fails), then
 * tells the readers of `useStartBackup`. */
export function startDailyBackup(db: Database): Promise<void> {
  return writeDailyBackup(db).finally(() => useStartBackup.setState((state) => ({ ended: state.ended + 1 })));
}
