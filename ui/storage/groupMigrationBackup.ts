import * as fs from "../bridge/fs";
import { ensureDataDirs } from "./dataDirs";
import { backupPath, groupMigrationBackupName } from "./paths";

/** Keeps the text of the first database whose tags were turned into groups,
 * once; an existing copy is never replaced. Never fails. */
export async function writeGroupMigrationBackup(text: string): Promise<void> {
  try {
    await ensureDataDirs();
    const path = backupPath(groupMigrationBackupName);
    if (!(await fs.exists(path))) await fs.writeTextFile(path, text);
  } catch (error) {
    console.error("Sicherung vor der Gruppen-Umstellung fehlgeschlagen:", error);
  }
}
