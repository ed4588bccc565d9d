import * as fs from "../bridge/fs";
import { parseDatabaseText, repairSummary, type Database } from "../model";
import { autoBackupName, backupDateOf, dayIndex, todayLocalDate } from "./backupDates";
import { listBackupFiles } from "./backupFiles";
import { rememberBackupPhotos } from "./backupPhotos";
import { ensureDataDirs } from "./dataDirs";
import { indentedDatabasePieces } from "./databaseFile";
import { backupPath } from "./paths";
import { thinBackups } from "./thinBackups";
import { writeAndVerifyPieces } from "./verifiedWrite";

export interface BackupListItem {
  file: string;
  /** YYYY-MM-DD */
  date: string;
}

export interface BackupReadResult {
  db: Database;
  repairs: ReturnType<typeof repairSummary>;
  tagsConverted: number;
}

// Not a daily backup name, so neither loading nor the thinning ever takes it
// for one; a leftover is replaced by the next day's write.
const dailyBackupTempPath = backupPath("tagesbackup.tmp");

/** A daily backup name with a date that exists. */
function isDatedBackupName(name: string): boolean {
  const date = backupDateOf(name);
  return date !== undefined && dayIndex(date) !== undefined;
}

/** Verified aside and renamed into place, so a partial write never stands
 * as the day's copy; a failed write takes its temporary file with it. */
async function writeDayCopy(db: Database, path: string): Promise<void> {
  try {
    await writeAndVerifyPieces(dailyBackupTempPath, indentedDatabasePieces(db));
    await fs.rename(dailyBackupTempPath, path);
  } catch (error) {
    try {
      if (await fs.exists(dailyBackupTempPath)) await fs.remove(dailyBackupTempPath);
    } catch {
      // The write's own failure is the one to report.
    }
    throw error;
  }
}

/** Writes today's copy unless it exists, then thins the older ones. Never
 * fails; a failure stops it and is logged. Completes with the failure when
 * today's copy could not be written, else with null (a failed thinning only
 * keeps older copies longer). */
export async function writeDailyBackup(db: Database): Promise<{ error: unknown } | null> {
  const today = todayLocalDate();
  try {
    await ensureDataDirs();
    const name = autoBackupName(today);
    const path = backupPath(name);
    if (!(await fs.exists(path))) {
      await writeDayCopy(db, path);
      await rememberBackupPhotos(name, db);
    }
  } catch (error) {
    console.error("Tagesbackup fehlgeschlagen:", error);
    return { error };
  }
  try {
    const { drop } = thinBackups(await listBackupFiles(), today);
    for (const name of drop) await fs.remove(backupPath(name));
  } catch (error) {
    console.error("Tagesbackup fehlgeschlagen:", error);
  }
  return null;
}

/** The daily backups, newest first; empty when the folder cannot be listed. */
export async function listBackups(): Promise<BackupListItem[]> {
  const items: BackupListItem[] = [];
  for (const file of await listBackupFiles()) {
    if (isDatedBackupName(file)) items.push({ file, date: backupDateOf(file)! });
  }
  return items;
}

/** The path of a daily backup by its name; the name's form also keeps
 * every other path out. */
function dailyBackupPath(name: string): string {
  if (!isDatedBackupName(name)) throw new Error(`„${name}“ ist keine automatische Sicherung.`);
  return backupPath(name);
}

/** Reads and repairs one daily backup, without migrating or writing it. */
export async function readBackup(name: string): Promise<BackupReadResult> {
  const { db, report } = parseDatabaseText(await fs.readTextFile(dailyBackupPath(name)));
  return { db, repairs: repairSummary(report), tagsConverted: report.tagsConverted };
}

/** The bytes of one daily backup in the pieces in which they arrived, for
 * a reader off the page's thread that joins, decodes, parses and repairs
 * them as `readBackup` does. */
export function readBackupBytes(name: string): Promise<Uint8Array[]> {
  return fs.readFilePieces(dailyBackupPath(name));
}
