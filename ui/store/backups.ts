// The backups as the settings pages use them: the list of daily backups,
// listed again once the start's backup has ended; a daily backup's bytes to
// look into; the book's compact bytes for the full backup; and a restore,
// which brings a backup's book into the form a load gives it (photos as
// files) and puts it in place of the data as one change.

import { useEffect, useState } from "react";
import type { Database } from "../model";
import { compactDatabasePieces, listBackups, migratedCopy, readBackupBytes, type BackupListItem } from "../storage";
import { useDataStore } from "./dataStore";
import { useStartBackup } from "./startBackup";

export { dailyTierDays, type BackupListItem } from "../storage";

/** The daily backups, null until the first listing has answered. Listed when
 * first used and again once the start's backup has ended: a list read while
 * the start writes today's copy would else say there is none. Only the
 * newest listing's answer counts. */
export function useDailyBackupList(): BackupListItem[] | null {
  const [backups, setBackups] = useState<BackupListItem[] | null>(null);
  const startBackupsEnded = useStartBackup((state) => state.ended);
  useEffect(() => {
    let newest = true;
    void listBackups().then((list) => {
      if (newest) setBackups(list);
    });
    return () => {
      newest = false;
    };
  }, [startBackupsEnded]);
  return backups;
}

/** The file of a daily backup, as stored. */
export function dailyBackupBytes(item: BackupListItem): Promise<Uint8Array[]> {
  return readBackupBytes(item.file);
}

/** The book as it stands now, and its compact JSON in pieces, made in
 * slices: the same bytes as a save's. */
export function currentBookPieces(): { db: Database; pieces: AsyncIterable<Uint8Array> } {
  const { db } = useDataStore.getState();
  return { db, pieces: compactDatabasePieces(db) };
}

/** Puts a backup's book in place of the data, under `label`, and gives the
 * book as it was put in place. */
export async function restoreBook(db: Database, label: string): Promise<Database> {
  const restored = await migratedCopy(db);
  await useDataStore.getState().replaceAll(restored, label);
  return restored;
}
