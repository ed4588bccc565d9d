import * as fs from "../bridge/fs";
import { emptyDatabase, hasRepairs, repairSummary, schemaVersion, type Database, type ParsedDatabase } from "../model";
import { listBackupFiles } from "./backupFiles";
import { ensureDataDirs } from "./dataDirs";
import { readDatabaseFile } from "./databaseFile";
import { writeGroupMigrationBackup } from "./groupMigrationBackup";
import { migrateAvatars } from "./migrateAvatars";
import { dropReadAhead, readDatabaseAhead } from "./readAhead";
import { backupPath, dataBackupFile, dataFile } from "./paths";

export type LoadSource = "fresh" | "file" | "bak" | "backup";

export interface LoadResult {
  /** Repaired and migrated; its version is always the current one. */
  db: Database;
  source: LoadSource;
  /** "data.json.bak", or the daily backup's file name, when recovered. */
  recoveredFrom?: string;
  /** What the repair corrected, as a German text; nothing for "fresh". */
  repairs: ReturnType<typeof repairSummary>;
  /** Tags turned into groups, counted only for files of an older version. */
  tagsConverted: number;
  /** The database differs from "data.json" (a first start, a recovery, a
   * repair or a migration) and still has to be saved. Loading writes no
   * database itself: reading needs no room on the disk, so the book shows
   * even when the disk is full, and the autosave writes it. */
  needsSave: boolean;
}

export const unreadableDataMessage =
  "Die Datendatei ist beschädigt und keine Sicherung konnte gelesen werden. Bitte die App schließen und die Datei data.json im Datenordner prüfen. Sie steht aus Platzgründen in einer Zeile; lesbar wird sie mit „jq . data.json“ im Terminal. Die Tagessicherungen in backups/ sind bereits eingerückt.";

async function finishLoad(parsed: ParsedDatabase, source: LoadSource, recoveredFrom?: string): Promise<LoadResult> {
  const { db, report, readText } = parsed;
  // A missing or non-numeric version has become the current one in the
  // repair, so only a stated lower number counts as older.
  const older = db.version < schemaVersion;
  if (older && report.tagsConverted > 0) await writeGroupMigrationBackup(await readText());
  const migrated = await migrateAvatars(db);
  const needsSave = migrated || hasRepairs(report) || report.tagsConverted > 0 || source !== "file";
  const result: LoadResult = {
    db,
    source,
    repairs: repairSummary(report),
    tagsConverted: older ? report.tagsConverted : 0,
    needsSave,
  };
  if (recoveredFrom !== undefined) result.recoveredFrom = recoveredFrom;
  return result;
}

/** The start's load, begun as the page starts. */
let begun: Promise<LoadResult> | null = null;

/** Begins the start's load at once: its questions to the host and the
 * repair then run while the interface's own code is fetched and started.
 * The next `loadDatabase` takes it. */
export function beginLoadingDatabase(): void {
  if (begun !== null) return;
  readDatabaseAhead();
  begun = loadNow();
  // Its failure is the taker's to report.
  begun.catch(() => {});
}

/** Loads the database at start: "data.json", else "data.json.bak", else the
 * daily backups in descending order of their names. A first start gives a
 * new empty database; that one, and a database that was recovered, repaired
 * or migrated, is marked `needsSave` for the caller to save. Fails with a
 * German text when no file could be read. Takes the load that
 * `beginLoadingDatabase` began, once. */
export function loadDatabase(): Promise<LoadResult> {
  const early = begun;
  begun = null;
  return early ?? loadNow();
}

async function loadNow(): Promise<LoadResult> {
  try {
    return await loadFirstReadable();
  } finally {
    dropReadAhead();
  }
}

/** The data folder and its backups folder made where missing (a folder that
 * cannot be made, on a full disk, keeps nothing from being read; the save
 * that needs it reports it). */
async function ensureDataDirsLogged(): Promise<void> {
  try {
    await ensureDataDirs();
  } catch (error) {
    console.error("Datenordner nicht angelegt:", error);
  }
}

async function loadFirstReadable(): Promise<LoadResult> {
  // Asked together: each answer waits for the page's turn, and at the start
  // the page is busy.
  const [, hasData, hasCopy, backups] = await Promise.all([
    ensureDataDirsLogged(),
    fs.exists(dataFile),
    fs.exists(dataBackupFile),
    listBackupFiles(),
  ]);
  if (!hasData && !hasCopy && backups.length === 0) {
    return { db: emptyDatabase(), source: "fresh", repairs: null, tagsConverted: 0, needsSave: true };
  }

  const fromFile = await readDatabaseFile(dataFile);
  if (fromFile) return finishLoad(fromFile, "file");
  const fromCopy = await readDatabaseFile(dataBackupFile);
  if (fromCopy) return finishLoad(fromCopy, "bak", dataBackupFile);
  for (const name of backups) {
    const fromBackup = await readDatabaseFile(backupPath(name));
    if (fromBackup) return finishLoad(fromBackup, "backup", name);
  }
  throw new Error(unreadableDataMessage);
}
