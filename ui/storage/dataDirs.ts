import * as fs from "../bridge/fs";
import { backupsDir } from "./paths";

/** Creates the application data folder when it does not exist. */
export async function ensureDataDir(): Promise<void> {
  if (!(await fs.exists(""))) await fs.mkdir("", { recursive: true });
}

/** Creates the application data folder and its "backups" folder when they
 * do not exist. */
export async function ensureDataDirs(): Promise<void> {
  await ensureDataDir();
  if (!(await fs.exists(backupsDir))) await fs.mkdir(backupsDir, { recursive: true });
}
