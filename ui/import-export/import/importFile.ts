import { parseCsvText } from "./csvText";
import { errorText } from "./errorText";
import { isSpreadsheetFile } from "./fileKinds";
import { sizeRefusal } from "./fileSize";
import { decodeListText, isWorkbookContainer } from "./listBytes";
import type { ImportFile, ImportFileResult } from "./types";
import { readWorkbook } from "./workbook";

/** A workbook saved as a web page or as XML: text that the workbook reader
 * reads, where the CSV reader would see markup. */
function isMarkup(text: string): boolean {
  return text.trimStart().startsWith("<");
}

/** Reads one file by what its bytes hold: a workbook container into its
 * sheets, text as CSV, whatever the file's name or media type says. A text
 * file named as a workbook is read as a workbook only when it is markup.
 * Never fails: a file that cannot be read gives kind "error" with the
 * reader's message, and so does a file too large to read, before its
 * bytes are read. `onRows`, when given, is told the number of the file's
 * rows read so far while a long file is read. */
export async function readImportFile(file: ImportFile, onRows?: (rows: number) => void): Promise<ImportFileResult> {
  const refusal = sizeRefusal(file);
  if (refusal !== undefined) return { kind: "error", file, message: refusal };
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (isWorkbookContainer(bytes)) return { kind: "excel", file, sheets: await readWorkbook(bytes, onRows) };
    const text = decodeListText(bytes);
    if (isSpreadsheetFile(file) && isMarkup(text)) return { kind: "excel", file, sheets: await readWorkbook(text, onRows) };
    const { rows, problems } = parseCsvText(text, onRows);
    return { kind: "csv", file, rows, problems };
  } catch (error) {
    return { kind: "error", file, message: errorText(error) };
  }
}
