import type * as SheetJs from "xlsx";
import { findHeaderRow, sheetRowsToObjects } from "./sheetRows";
import type { SheetRows } from "./types";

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

/** The sheets that hold data rows, in the workbook's order, each as records
 * under its header row. Throws when the workbook cannot be read. */
export async function readWorkbook(bytes: Uint8Array | ArrayBuffer): Promise<SheetRows[]> {
  const xlsx = await loadSheetJs();
  // Dates in the default short format come out as YYYY-MM-DD, which the
  // birthday reader takes; that format would otherwise give m/d/yy.
  const workbook = xlsx.read(bytes, { type: "array", dateNF: "yyyy-mm-dd" });
  const result: SheetRows[] = [];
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
    const records = sheetRowsToObjects(rows, findHeaderRow(rows));
    if (records.length > 0) result.push({ name, rows: records });
  }
  return result;
}
