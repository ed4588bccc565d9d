import * as fs from "../bridge/fs";
import { isDatabaseShape, repairDatabase } from "../model";
import type { Database, RepairResult } from "../model";

export const invalidFormatMessage = "Ungültiges Datenformat";

export interface ParsedDatabase extends RepairResult {
  /** The text as it was read. */
  text: string;
}

/** "data.json": compact JSON in one line. */
export function compactDatabaseText(db: Database): string {
  return JSON.stringify(db);
}

/** The daily backups: indented by two blanks, for people to read. */
export function indentedDatabaseText(db: Database): string {
  return JSON.stringify(db, null, 2);
}

/** Parses and repairs a database file's text. Fails with the parser's error,
 * or with "Ungültiges Datenformat" for a value of the wrong shape. */
export function parseDatabaseText(text: string): ParsedDatabase {
  const value: unknown = JSON.parse(text);
  if (!isDatabaseShape(value)) throw new Error(invalidFormatMessage);
  const { db, report } = repairDatabase(value);
  return { db, report, text };
}

/** The parsed database of the file, or nothing when the file does not exist
 * (silently) or cannot be read, parsed or accepted (logged). */
export async function readDatabaseFile(path: string): Promise<ParsedDatabase | undefined> {
  try {
    if (!(await fs.exists(path))) return undefined;
    return parseDatabaseText(await fs.readTextFile(path));
  } catch (error) {
    console.error(`Datei ${path} unlesbar:`, error);
    return undefined;
  }
}
