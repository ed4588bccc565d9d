import * as fs from "../bridge/fs";
import { isDatabaseShape, repairDatabase } from "../model";
import type { Database, RepairResult } from "../model";
import { jsonBytePieces } from "./jsonPieces";
import { takeReadAhead } from "./readAhead";

export const invalidFormatMessage = "Ungültiges Datenformat";

export interface ParsedDatabase extends RepairResult {
  /** The text as it was read. */
  text: string;
}

/** "data.json": compact JSON in one line, the bytes of `JSON.stringify(db)`.
 * Both forms come as UTF-8 in pieces of about a MiB, made in slices so that
 * the page stays responsive. */
export function compactDatabasePieces(db: Database): AsyncIterable<Uint8Array> {
  return jsonBytePieces(db as unknown as Record<string, unknown>, "compact");
}

/** The daily backups: indented by two blanks, for people to read. */
export function indentedDatabasePieces(db: Database): AsyncIterable<Uint8Array> {
  return jsonBytePieces(db as unknown as Record<string, unknown>, "indented");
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
    const early = takeReadAhead(path);
    if (!(await fs.exists(path))) return undefined;
    // A read ahead that failed is tried once more: the file exists now.
    const text = early === null ? await fs.readTextFile(path) : await early.catch(() => fs.readTextFile(path));
    return parseDatabaseText(text);
  } catch (error) {
    console.error(`Datei ${path} unlesbar:`, error);
    return undefined;
  }
}
