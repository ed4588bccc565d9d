// "data.json" asked for as soon as the page starts, before the load's own
// checks: its bytes then travel while the interface sets itself up. Only the
// load takes the text, once; nothing writes the file before the load ends.

import * as fs from "../bridge/fs";
import { dataFile } from "./paths";

let ahead: Promise<string> | null = null;

/** Starts reading "data.json"; a failure (no file yet) is left to the load. */
export function readDatabaseAhead(): void {
  if (ahead !== null) return;
  ahead = fs.readTextFile(dataFile);
  ahead.catch(() => {});
}

/** The text read ahead for this path, or null; given out only once. */
export function takeReadAhead(path: string): Promise<string> | null {
  if (path !== dataFile || ahead === null) return null;
  const text = ahead;
  ahead = null;
  return text;
}

/** Drops a read the load did not need. */
export function dropReadAhead(): void {
  ahead = null;
}
