// "data.json" asked for as soon as the page starts, before the load's own
// checks: its bytes then travel while the interface sets itself up. The
// host may have handed the first document the file's value already (a page
// script sets it on the window before anything else runs); then nothing
// travels, and the value's check and repair begin at once, in slices: they
// run while the interface's own code is still on its way and while the load
// asks the host about the data folder, when the page would otherwise wait.
// Only the load takes either, once; nothing writes the file before the load
// ends.

import * as fs from "../bridge/fs";
import { databasePreloadGlobal } from "../bridge/pageGlobals";
import { acceptDatabaseValueInSlices, pauseForPage, type ParsedDatabase } from "../model";
import { dataFile } from "./paths";

/** The file as the load gets it: its text, or the value the engine parsed,
 * checked and repaired. */
export type EarlyDatabase = { text: string } | { accepted: Promise<ParsedDatabase> };

let ahead: Promise<EarlyDatabase> | null = null;

/** The value the host handed over, once; a later document has none. */
function takePreloaded(): { value: unknown } | null {
  const holder = globalThis as unknown as Record<string, unknown>;
  if (!Object.prototype.hasOwnProperty.call(holder, databasePreloadGlobal)) return null;
  const value = holder[databasePreloadGlobal];
  delete holder[databasePreloadGlobal];
  return typeof value === "object" && value !== null ? { value } : null;
}

/** The value checked and repaired in slices, after a turn of the page: the
 * caller goes on first (the page asks for its code). A value that is no
 * database fails when the load takes it. */
function acceptedEarly(value: unknown): Promise<ParsedDatabase> {
  const accepted = pauseForPage().then(() => acceptDatabaseValueInSlices(value, () => fs.readTextFile(dataFile)));
  accepted.catch(() => {});
  return accepted;
}

/** Starts reading "data.json"; a failure (no file yet) is left to the load. */
export function readDatabaseAhead(): void {
  if (ahead !== null) return;
  const preloaded = takePreloaded();
  ahead = preloaded
    ? Promise.resolve({ accepted: acceptedEarly(preloaded.value) })
    : fs.readTextFile(dataFile).then((text) => ({ text }));
  ahead.catch(() => {});
}

/** What was read ahead for this path, or null; given out only once. */
export function takeReadAhead(path: string): Promise<EarlyDatabase> | null {
  if (path !== dataFile || ahead === null) return null;
  const early = ahead;
  ahead = null;
  return early;
}

/** Drops a read the load did not need. */
export function dropReadAhead(): void {
  ahead = null;
}
