import * as fs from "../bridge/fs";
import { acceptDatabaseValueInSlices, type Database, type ParsedDatabase } from "../model";
import { jsonBytePieces } from "./jsonPieces";
import { takeReadAhead } from "./readAhead";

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

function parsedInSlices(text: string): Promise<ParsedDatabase> {
  return acceptDatabaseValueInSlices(JSON.parse(text), async () => text);
}

/** The parsed database of the file, or nothing when the file does not exist
 * (silently) or cannot be read, parsed or accepted (logged). */
export async function readDatabaseFile(path: string): Promise<ParsedDatabase | undefined> {
  try {
    // A read ahead that came back holds the file as it is: nothing writes
    // it before the load ends. One that failed (no file yet) leaves the
    // question to the usual way.
    const early = await takeReadAhead(path)?.catch(() => null);
    if (early && "text" in early) return await parsedInSlices(early.text);
    if (early) return await early.accepted;
    if (!(await fs.exists(path))) return undefined;
    return await parsedInSlices(await fs.readTextFile(path));
  } catch (error) {
    console.error(`Datei ${path} unlesbar:`, error);
    return undefined;
  }
}
