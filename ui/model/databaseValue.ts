// A database file's value checked and repaired: the file read at the start,
// the value the host handed over before it, a daily backup and a book read
// in a worker go the same way.

import { isDatabaseShape, repairDatabase, repairDatabaseInSlices } from "./repair";
import type { RepairResult } from "./types";
import { pauseForPage, stepSliceMs } from "./steps";

export const invalidFormatMessage = "Ungültiges Datenformat";

export interface ParsedDatabase extends RepairResult {
  /** The file's text as it was read, for the backup an older file gets
   * before it is migrated. */
  readText: () => Promise<string>;
}

/** Checks and repairs a parsed database value. */
export function acceptDatabaseValue(value: unknown, readText: () => Promise<string>): ParsedDatabase {
  if (!isDatabaseShape(value)) throw new Error(invalidFormatMessage);
  const { db, report } = repairDatabase(value);
  return { db, report, readText };
}

/** `acceptDatabaseValue` with the repair spread over slices: at the start
 * the page is drawing and taking input already. */
export async function acceptDatabaseValueInSlices(value: unknown, readText: () => Promise<string>): Promise<ParsedDatabase> {
  if (!isDatabaseShape(value)) throw new Error(invalidFormatMessage);
  const { db, report } = await repairDatabaseInSlices(value, pauseForPage, stepSliceMs);
  return { db, report, readText };
}

/** Parses and repairs a database file's text. Fails with the parser's error,
 * or with "Ungültiges Datenformat" for a value of the wrong shape. */
export function parseDatabaseText(text: string): ParsedDatabase {
  return acceptDatabaseValue(JSON.parse(text), async () => text);
}
