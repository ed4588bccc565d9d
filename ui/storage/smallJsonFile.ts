// Small JSON files of the data files layer that only spare work or remember
// dates for the photo clean-up. Each is replaced in one step, so a reader
// finds the old file or the new one; a missing or damaged one is read as
// nothing and made again.

import * as fs from "../bridge/fs";

/** The parsed value, or undefined when the file is missing or is no JSON
 * (logged then). A failure to read it fails. */
export async function readSmallJson(path: string): Promise<unknown> {
  if (!(await fs.exists(path))) return undefined;
  const text = await fs.readTextFile(path);
  try {
    return JSON.parse(text);
  } catch (error) {
    console.error(`Datei ${path} unlesbar:`, error);
    return undefined;
  }
}

/** Written to the path with ".tmp" added, then renamed into place. */
export async function writeSmallJson(path: string, value: unknown): Promise<void> {
  const temp = `${path}.tmp`;
  await fs.writeTextFile(temp, JSON.stringify(value));
  await fs.rename(temp, path);
}
