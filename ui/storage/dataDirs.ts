import * as fs from "../bridge/fs";
import { backupsDir } from "./paths";

/** Creates the application data folder and its "backups" folder when they
 * do not exist. */
export async function ensureDataDirs(): Promise<void> {
  if (!(await fs.exists(""))) await fs.mkdir("", { recursive: true });
  if (!(await fs.exists(backupsDir))) await fs.mkdir(backupsDir, { recursive: true });
}
