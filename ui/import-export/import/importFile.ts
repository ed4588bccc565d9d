import { parseCsvText } from "./csvText";
import { errorText } from "./errorText";
import { isSpreadsheetFile } from "./fileKinds";
import type { ImportFile, ImportFileResult } from "./types";
import { readWorkbook } from "./workbook";

// Drops a leading byte-order mark; invalid bytes become U+FFFD.
const utf8 = new TextDecoder("utf-8");

/** Reads one file by its kind: a workbook into its sheets, anything else as
 * UTF-8 CSV text. Never fails: a file that cannot be read gives kind
 * "error" with the reader's message. */
export async function readImportFile(file: ImportFile): Promise<ImportFileResult> {
  try {
    if (isSpreadsheetFile(file)) {
      const sheets = await readWorkbook(new Uint8Array(await file.arrayBuffer()));
      return { kind: "excel", file, sheets };
    }
    const { rows, problems } = parseCsvText(utf8.decode(await file.arrayBuffer()));
    return { kind: "csv", file, rows, problems };
  } catch (error) {
    return { kind: "error", file, message: errorText(error) };
  }
}
