import * as fs from "../bridge/fs";
import type { Database } from "../model";
import { ensureDataDir } from "./dataDirs";
import { compactDatabasePieces } from "./databaseFile";
import { dataBackupFile, dataBackupTempFile, dataFile, dataTempFile } from "./paths";
import { writeAndVerifyPieces } from "./verifiedWrite";

// Only the data folder itself: the save writes nothing into "backups", and a
// folder it does not need that cannot be made must not fail it.
async function writeVerifiedTemp(db: Database): Promise<void> {
  await ensureDataDir();
  await writeAndVerifyPieces(dataTempFile, compactDatabasePieces(db));
}

/** Saves the database as "data.json": written to "data.json.tmp", read back
 * and compared, the old file copied to "data.json.bak", then renamed into
 * place. Fails with the error of the step that failed; "data.json" then
 * still holds the last saved database. Only one save may run at a time. */
export async function saveDatabase(db: Database): Promise<void> {
  await writeVerifiedTemp(db);
  if (await fs.exists(dataFile)) await fs.copyFile(dataFile, dataBackupFile);
  await fs.rename(dataTempFile, dataFile);
}

/** Saves a database recovered from "data.json.bak" over an unreadable
 * "data.json". The end is the same as `saveDatabase`'s ("data.json.bak"
 * then holds the unreadable file), but the good copy stays in
 * "data.json.bak" until "data.json" holds the recovered database, so a
 * failure at any step leaves a readable copy where loading looks. */
export async function saveRecoveredDatabase(db: Database): Promise<void> {
  await writeVerifiedTemp(db);
  const replacing = await fs.exists(dataFile);
  if (replacing) await fs.copyFile(dataFile, dataBackupTempFile);
  await fs.rename(dataTempFile, dataFile);
  if (replacing) await fs.rename(dataBackupTempFile, dataBackupFile);
}
