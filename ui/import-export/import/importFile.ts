import { csvProgressRows, eachCsvRow, parseCsvText } from "./csvText";
import { errorText } from "./errorText";
import { isSpreadsheetFile } from "./fileKinds";
import { sizeRefusal } from "./fileSize";
import { mostContacts, tooManyRowsText } from "./listBounds";
import { decodeListText, isWorkbookContainer } from "./listBytes";
import { csvReport, rowsPass, sheetReport, type ReadList, type RowPass } from "./report";
import type { ImportFile, ImportFileResult } from "./types";
import { readWorkbook } from "./workbook";

/** A workbook saved as a web page or as XML: text that the workbook reader
 * reads, where the CSV reader would see markup. */
function isMarkup(text: string): boolean {
  return text.trimStart().startsWith("<");
}

/** Enough of a file's beginning to see whether it is markup. */
const markupSampleBytes = 4096;

/** Whether the text of the bytes may be markup by its beginning: it is,
 * or the beginning is blank. */
function mayBeMarkup(bytes: Uint8Array): boolean {
  const beginning = decodeListText(bytes.subarray(0, markupSampleBytes)).trimStart();
  return beginning === "" || isMarkup(beginning);
}

/** What a list file holds by its bytes: a workbook container, a workbook
 * saved as markup, or CSV text. `beforeCsv` sees the bytes of a CSV file
 * before they are decoded. */
async function listContents(
  file: ImportFile,
  beforeCsv?: (bytes: Uint8Array) => void,
): Promise<{ workbook: Uint8Array | string } | { csv: string }> {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (isWorkbookContainer(bytes)) return { workbook: bytes };
  const spreadsheet = isSpreadsheetFile(file);
  if (!spreadsheet || !mayBeMarkup(bytes)) beforeCsv?.(bytes);
  const text = decodeListText(bytes);
  if (spreadsheet && isMarkup(text)) return { workbook: text };
  return { csv: text };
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
    const contents = await listContents(file);
    if ("workbook" in contents) return { kind: "excel", file, sheets: await readWorkbook(contents.workbook, onRows) };
    const { rows, problems } = parseCsvText(contents.csv, onRows);
    return { kind: "csv", file, rows, problems };
  } catch (error) {
    return { kind: "error", file, message: errorText(error) };
  }
}

/** What an import has read before a file: the address book's contacts and
 * the data rows of the import's files before it. */
export interface ReadSoFar {
  stored: number;
  readBefore: number;
  /** Told the number of the file's rows read so far while it is read. */
  onRows?: (rows: number) => void;
}

/** Throws the refusal once the file's rows, counted on, would take the
 * book past the contacts the program keeps quick. */
function rowCounter({ stored, readBefore }: ReadSoFar): (rows: number) => void {
  const rowsLeft = mostContacts - stored - readBefore;
  return (rows) => {
    if (rows > rowsLeft) throw new Error(tooManyRowsText(rowsLeft, stored, readBefore));
  };
}

/** The beginning of a CSV file whose rows tell how long its rows are. */
const rowSampleBytes = 1024 * 1024;

/** The CSV text's data rows, counted up to one more than `most`; none for
 * a text it cannot read, whose reading as a whole says why. */
function rowsUpTo(text: string, most: number): number {
  const enough = new Error();
  let rows = 0;
  try {
    eachCsvRow(text, () => {
      if (++rows > most) throw enough;
    });
  } catch (error) {
    if (error !== enough) return 0;
  }
  return rows;
}

/** Refuses a CSV file far beyond the bound by its beginning alone, before
 * the whole of its text is decoded: the beginning that its first rows say
 * holds more rows than the book has room for, when that is well short of
 * the file. All rows of a file's beginning but the last one, which may go on
 * past it, are rows of the file, so only a file that reading it whole would
 * refuse is refused. */
function refuseByBeginning(bytes: Uint8Array, soFar: ReadSoFar): void {
  if (bytes.length <= rowSampleBytes) return;
  const rowsLeft = Math.max(0, mostContacts - soFar.stored - soFar.readBefore);
  const sampleRows = rowsUpTo(decodeListText(bytes.subarray(0, rowSampleBytes)), Infinity);
  if (sampleRows === 0) return;
  const beginning = Math.ceil(((rowsLeft + 2) * rowSampleBytes * 1.25) / sampleRows);
  if (beginning > bytes.length / 2) return;
  const complete = rowsUpTo(decodeListText(bytes.subarray(0, beginning)), rowsLeft + 1) - 1;
  if (complete > rowsLeft) rowCounter(soFar)(complete);
}

/** The CSV text's rows, read the first time with their count bounded. */
function csvPasses(text: string, soFar: ReadSoFar): { pass: RowPass; problems: () => string[] } {
  const bound = rowCounter(soFar);
  let problems: string[] | undefined;
  const pass: RowPass = (each) => {
    if (problems !== undefined) {
      eachCsvRow(text, each);
      return;
    }
    let rows = 0;
    problems = eachCsvRow(text, (row) => {
      bound(++rows);
      each(row);
      if (rows % csvProgressRows === 0) soFar.onRows?.(rows);
    }).problems;
  };
  return { pass, problems: () => problems ?? [] };
}

/** Reads one file as `readImportFile` does, turning each CSV file and sheet
 * into its drafts and report lines as its rows are read; no row is kept.
 * A file whose rows would take the address book past the contacts the
 * program keeps quick is refused (kind "error") before any of its rows
 * becomes a draft. */
export async function readListFile(file: ImportFile, soFar: ReadSoFar): Promise<ReadList> {
  const refusal = sizeRefusal(file);
  if (refusal !== undefined) return { kind: "error", file, message: refusal };
  try {
    const contents = await listContents(file, (bytes) => refuseByBeginning(bytes, soFar));
    if ("csv" in contents) {
      const { pass, problems } = csvPasses(contents.csv, soFar);
      const table = csvReport(pass, file.name);
      return { kind: "csv", file, table, problems: problems() };
    }
    const sheets = await readWorkbook(contents.workbook, soFar.onRows);
    rowCounter(soFar)(sheets.reduce((sum, sheet) => sum + sheet.rows.length, 0));
    return {
      kind: "excel",
      file,
      sheets: sheets.map((sheet) => {
        const { name, rows } = sheet;
        // The sheet's rows go once its drafts are made.
        sheet.rows = [];
        return { name, table: sheetReport(rowsPass(rows), name, file.name) };
      }),
    };
  } catch (error) {
    return { kind: "error", file, message: errorText(error) };
  }
}
