import * as fs from "../bridge/fs";
import { backupsDir } from "./paths";

function descendingByCodeUnits(a: string, b: string): number {
  return a < b ? 1 : a > b ? -1 : 0;
}

/** Names of the files in "backups" that begin with "auto-" and end with
 * ".json", in descending order of their code units: dated names newest
 * first, stray undated ones before them. Empty when the folder cannot be
 * listed. */
export async function listBackupFiles(): Promise<string[]> {
  let entries: fs.DirEntry[];
  try {
    entries = await fs.readDir(backupsDir);
  } catch {
    return [];
  }
  const names: string[] = [];
  for (const entry of entries) {
    if (entry.isFile && entry.name.startsWith("auto-") && entry.name.endsWith(".json")) names.push(entry.name);
  }
  return names.sort(descendingByCodeUnits);
}
