import * as fs from "../bridge/fs";
import { backupsDir } from "./paths";

function descendingByCodeUnits(a: string, b: string): number {
  return a < b ? 1 : a > b ? -1 : 0;
}

/** The files in "backups" that begin with "auto-" and end with ".json",
 * with their sizes, in descending order of their names' code units: dated
 * names newest first, stray undated ones before them. Fails when the folder
 * cannot be listed. */
export async function listBackupEntries(): Promise<fs.DirEntry[]> {
  const entries = await fs.readDir(backupsDir);
  return entries
    .filter((entry) => entry.isFile && entry.name.startsWith("auto-") && entry.name.endsWith(".json"))
    .sort((a, b) => descendingByCodeUnits(a.name, b.name));
}

/** The names of `listBackupEntries`; empty when the folder cannot be
 * listed. */
export async function listBackupFiles(): Promise<string[]> {
  try {
    return (await listBackupEntries()).map((entry) => entry.name);
  } catch {
    return [];
  }
}
