import * as XLSX from "xlsx";
import type { ImportFile, RowRecord } from "../types";

/** Records from a header row and data rows, as the readers give them. */
export function records(table: readonly (readonly string[])[]): RowRecord[] {
  const [headers, ...rows] = table;
  return rows.map((row) => new Map(headers.map((header, i) => [header, row[i] ?? ""])));
}

/** An .xlsx file's bytes with one sheet per entry, in order. */
export function workbookBytes(sheets: readonly (readonly [string, readonly (readonly unknown[])[]])[]): Uint8Array {
  const book = XLSX.utils.book_new();
  for (const [name, rows] of sheets) XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows as unknown[][]), name);
  return new Uint8Array(XLSX.write(book, { type: "array", bookType: "xlsx" }) as ArrayBuffer);
}

/** A file as the settings page hands it over. */
export function importFile(name: string, content: string | Uint8Array, type = ""): ImportFile {
  return new File([content as BlobPart], name, { type });
}

/** A file whose reading fails. */
export function unreadableFile(name: string, message: string): ImportFile {
  return { name, type: "", arrayBuffer: () => Promise.reject(new DOMException(message, "NotReadableError")) };
}

/** The workbook with the first sheet's stated range replaced and the extra
 * cells added, as a damaged or hostile file may have them. */
export function withFirstSheetXml(bytes: Uint8Array, dimension: string, extraRows = ""): Uint8Array {
  const zip = XLSX.CFB.read(bytes, { type: "array" });
  const index = zip.FullPaths.findIndex((path: string) => path.endsWith("xl/worksheets/sheet1.xml"));
  const entry = zip.FileIndex[index];
  const xml = new TextDecoder()
    .decode(entry.content as Uint8Array)
    .replace(/<dimension ref="[^"]*"\/>/, `<dimension ref="${dimension}"/>`)
    .replace("</sheetData>", `${extraRows}</sheetData>`);
  entry.content = new TextEncoder().encode(xml);
  return new Uint8Array(XLSX.CFB.write(zip, { fileType: "zip", type: "array" }) as ArrayBuffer);
}
