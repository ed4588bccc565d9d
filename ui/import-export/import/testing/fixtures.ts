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

/** The text in Windows-1252, for texts whose characters Latin-1 has (as
 * German umlauts and ß). */
export function windows1252Bytes(text: string): Uint8Array {
  return Uint8Array.from(text, (char) => {
    const code = char.charCodeAt(0);
    if (code > 0xff || (code >= 0x80 && code < 0xa0)) throw new Error(`not in the fixture's range: ${char}`);
    return code;
  });
}

const macRomanCodes: ReadonlyMap<string, number> = new Map([
  ["Ä", 0x80], ["Ö", 0x85], ["Ü", 0x86], ["é", 0x8e], ["ä", 0x8a], ["ö", 0x9a], ["ü", 0x9f], ["ß", 0xa7], ["–", 0xd0],
]);

/** The text in Mac Roman, for ASCII and the letters German lists hold. */
export function macRomanBytes(text: string): Uint8Array {
  return Uint8Array.from(text, (char) => {
    const code = char.charCodeAt(0);
    if (code < 0x80) return code;
    const mac = macRomanCodes.get(char);
    if (mac === undefined) throw new Error(`not in the fixture's range: ${char}`);
    return mac;
  });
}

/** The text in UTF-16 with its byte-order mark. */
export function utf16Bytes(text: string, order: "le" | "be"): Uint8Array {
  const bytes = new Uint8Array(2 + 2 * text.length);
  bytes.set(order === "le" ? [0xff, 0xfe] : [0xfe, 0xff]);
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    const [first, second] = order === "le" ? [unit & 0xff, unit >> 8] : [unit >> 8, unit & 0xff];
    bytes[2 + 2 * i] = first;
    bytes[3 + 2 * i] = second;
  }
  return bytes;
}

/** A file as the settings page hands it over. */
export function importFile(name: string, content: string | Uint8Array, type = ""): ImportFile {
  return new File([content as BlobPart], name, { type });
}

/** A file whose reading fails. */
export function unreadableFile(name: string, message: string): ImportFile {
  return { name, type: "", size: 0, arrayBuffer: () => Promise.reject(new DOMException(message, "NotReadableError")) };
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
