import type * as SheetJs from "xlsx";
import { largestUnpackedBytes, unpackedTooLargeText } from "./listBounds";
import { isZipContainer } from "./listBytes";
import { findHeaderRow, sheetRowsToObjects } from "./sheetRows";
import type { SheetRows } from "./types";
import { unpackedZipBytes } from "./unpackedSize";

type SheetJsModule = typeof SheetJs;

/** More cells than a list of contacts ever has; beyond this a sheet would
 * take minutes and gigabytes to turn into rows. */
export const maxSheetCells = 5_000_000;

let sheetJs: Promise<SheetJsModule> | undefined;

// The library is large: it is fetched the first time a workbook is read.
function loadSheetJs(): Promise<SheetJsModule> {
  sheetJs ??= import("xlsx").catch((error: unknown) => {
    sheetJs = undefined;
    throw error;
  });
  return sheetJs;
}

/** The workbook's sheet of that name. The library keeps sheets in a plain
 * object keyed by name, where a sheet named "__proto__" lands on the
 * prototype instead of an own entry. */
function sheetNamed(workbook: SheetJs.WorkBook, name: string): SheetJs.WorkSheet | undefined {
  const sheets = workbook.Sheets;
  if (Object.hasOwn(sheets, name)) return sheets[name];
  if (name !== "__proto__") return undefined;
  const hidden: unknown = Object.getPrototypeOf(sheets);
  return hidden !== null && hidden !== Object.prototype ? (hidden as SheetJs.WorkSheet) : undefined;
}

/** The sheet's stated range, cut back to the cells it really holds: a file
 * may state a range of all 17 billion cells while holding four. */
function occupiedRange(xlsx: SheetJsModule, sheet: SheetJs.WorkSheet): SheetJs.Range | undefined {
  const stated = sheet["!ref"];
  if (stated === undefined) return undefined;
  const range = xlsx.utils.decode_range(stated);
  let lastRow = -1;
  let lastColumn = -1;
  for (const address of Object.keys(sheet)) {
    if (address.startsWith("!")) continue;
    const { r, c } = xlsx.utils.decode_cell(address);
    if (r > lastRow) lastRow = r;
    if (c > lastColumn) lastColumn = c;
  }
  const end = { r: Math.min(range.e.r, lastRow), c: Math.min(range.e.c, lastColumn) };
  if (end.r < range.s.r || end.c < range.s.c) return undefined;
  return { s: range.s, e: end };
}

function cellText(cell: unknown): string {
  if (cell === undefined || cell === null) return "";
  return (typeof cell === "string" ? cell : String(cell)).trim();
}

/** Formats whose display text of a whole number may be cut short (General
 * shows 4917012345678 as 4.91701E+12) but never holds more than the digits. */
const integerFormats: ReadonlySet<string> = new Set(["General", "0"]);

function pad(value: number, width: number): string {
  return String(value).padStart(width, "0");
}

/** The text of a number cell where its display text would lose what it
 * holds: the digits of a whole number in General format, and YYYY-MM-DD for
 * a date in any date format (the birthday reader takes neither "15-Mar-90"
 * nor "3/15/90 0:00"). Nothing for every other cell, which keeps its
 * display text. A cell read from a text file (a web page saved as a
 * workbook) has no format and keeps the text as the file wrote it. */
function numberCellText(xlsx: SheetJsModule, cell: SheetJs.CellObject, date1904: boolean): string | undefined {
  if (cell.t !== "n" || typeof cell.v !== "number" || !Number.isFinite(cell.v) || typeof cell.z !== "string") return undefined;
  if (xlsx.SSF.is_date(cell.z)) {
    // A time of day alone (below one day) has no date.
    if (cell.v < 1) return undefined;
    const date = xlsx.SSF.parse_date_code(cell.v, { date1904 }) as { y: number; m: number; d: number } | null;
    if (date === null || date.m < 1 || date.d < 1) return undefined;
    return `${pad(date.y, 4)}-${pad(date.m, 2)}-${pad(date.d, 2)}`;
  }
  return integerFormats.has(cell.z) && Number.isSafeInteger(cell.v) ? String(cell.v) : undefined;
}

/** Puts the text of each number cell that needs one in place of its display
 * text; the rows start at the range's first row and column. */
function replaceNumberCells(
  xlsx: SheetJsModule,
  sheet: SheetJs.WorkSheet,
  range: SheetJs.Range,
  rows: string[][],
  date1904: boolean,
): void {
  for (const address of Object.keys(sheet)) {
    if (address.startsWith("!")) continue;
    const text = numberCellText(xlsx, sheet[address] as SheetJs.CellObject, date1904);
    if (text === undefined) continue;
    const { r, c } = xlsx.utils.decode_cell(address);
    const row = rows[r - range.s.r];
    if (row !== undefined && c >= range.s.c && c - range.s.c < row.length) row[c - range.s.c] = text;
  }
}

/** Throws the refusal of a workbook that its reader would unpack into more
 * than it may hold: a packed one by the sizes its entries state (a file of
 * a megabyte can state a gigabyte), any other by its own size. */
async function refuseLargeWorkbook(contents: Uint8Array | ArrayBuffer | string): Promise<void> {
  const bytes = typeof contents === "string" ? undefined : contents instanceof Uint8Array ? contents : new Uint8Array(contents);
  let size: number;
  if (bytes === undefined) size = (contents as string).length;
  else if (isZipContainer(bytes)) size = await unpackedZipBytes(bytes, largestUnpackedBytes);
  else size = bytes.length;
  if (size > largestUnpackedBytes) throw new Error(unpackedTooLargeText(size));
}

/** The sheets that hold data rows, in the workbook's order, each as records
 * under its header row. Takes the file's bytes, or the text of a workbook
 * saved as markup. Throws when the workbook cannot be read. `onRows`, when
 * given, is told the number of rows read so far after each sheet. */
export async function readWorkbook(
  contents: Uint8Array | ArrayBuffer | string,
  onRows?: (rows: number) => void,
): Promise<SheetRows[]> {
  await refuseLargeWorkbook(contents);
  const xlsx = await loadSheetJs();
  // Each cell's number format comes along, so that number cells can be read
  // by it. Dates the workbook stores as dates (not as numbers) show in the
  // default short format, here YYYY-MM-DD instead of m/d/yy.
  const workbook = xlsx.read(contents, {
    type: typeof contents === "string" ? "string" : "array",
    cellNF: true,
    dateNF: "yyyy-mm-dd",
  });
  const date1904 = workbook.Workbook?.WBProps?.date1904 === true;
  const result: SheetRows[] = [];
  let rowsRead = 0;
  for (const name of workbook.SheetNames) {
    const sheet = sheetNamed(workbook, name);
    if (sheet === undefined) continue;
    const range = occupiedRange(xlsx, sheet);
    if (range === undefined) continue;
    const rowCount = range.e.r - range.s.r + 1;
    const columnCount = range.e.c - range.s.c + 1;
    if (rowCount * columnCount > maxSheetCells) {
      throw new Error(`Der Reiter „${name}“ ist zu groß zum Einlesen (${rowCount} Zeilen × ${columnCount} Spalten).`);
    }
    const cells = xlsx.utils.sheet_to_json<unknown[]>(sheet, { header: 1, defval: "", raw: false, range });
    if (cells.length === 0) continue;
    const rows = cells.map((row) => Array.from(row, cellText));
    replaceNumberCells(xlsx, sheet, range, rows, date1904);
    const records = sheetRowsToObjects(rows, findHeaderRow(rows));
    if (records.length === 0) continue;
    result.push({ name, rows: records });
    rowsRead += records.length;
    onRows?.(rowsRead);
  }
  return result;
}
