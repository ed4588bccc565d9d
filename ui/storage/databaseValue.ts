// A parsed database file's value checked and repaired: the file read at the
// start and the value the host handed over before it go the same way.

import { isDatabaseShape, repairDatabase, repairDatabaseInSlices, type RepairResult } from "../model";
import { pauseForPage, stepSliceMs } from "./pageSlices";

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
