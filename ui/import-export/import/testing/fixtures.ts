import { crc32, deflateRawSync } from "node:zlib";
import * as XLSX from "xlsx";
import type { ImportFile, RowRecord } from "../types";
import { joinedPieces } from "../../../model";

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

export interface ZipEntry {
  name: string;
  content: Uint8Array;
  /** The unpacked size the entry's header states, when not its own. */
  statedSize?: number;
  /** The sizes follow the data, as a packer that streams writes them: the
   * entry's header states none. */
  sizesAfterData?: boolean;
}

/** A ZIP container of the entries, each deflated. */
export function zipBytes(entries: readonly ZipEntry[]): Uint8Array {
  const parts: Uint8Array[] = [];
  const directory: Uint8Array[] = [];
  let offset = 0;
  for (const { name, content, statedSize = content.length, sizesAfterData = false } of entries) {
    const packed = deflateRawSync(content);
    const nameBytes = new TextEncoder().encode(name);
    const crc = crc32(content);
    const local = new DataView(new ArrayBuffer(30));
    local.setUint32(0, 0x04034b50, true);
    local.setUint16(4, 20, true);
    local.setUint16(6, sizesAfterData ? 8 : 0, true);
    local.setUint16(8, 8, true);
    if (!sizesAfterData) {
      local.setUint32(14, crc, true);
      local.setUint32(18, packed.length, true);
      local.setUint32(22, statedSize, true);
    }
    local.setUint16(26, nameBytes.length, true);
    const after = new DataView(new ArrayBuffer(sizesAfterData ? 16 : 0));
    if (sizesAfterData) {
      after.setUint32(0, 0x08074b50, true);
      after.setUint32(4, crc, true);
      after.setUint32(8, packed.length, true);
      after.setUint32(12, statedSize, true);
    }
    const entry = new DataView(new ArrayBuffer(46));
    entry.setUint32(0, 0x02014b50, true);
    entry.setUint16(4, 20, true);
    entry.setUint16(6, 20, true);
    entry.setUint16(8, sizesAfterData ? 8 : 0, true);
    entry.setUint16(10, 8, true);
    entry.setUint32(16, crc, true);
    entry.setUint32(20, packed.length, true);
    entry.setUint32(24, statedSize, true);
    entry.setUint16(28, nameBytes.length, true);
    entry.setUint32(42, offset, true);
    for (const part of [new Uint8Array(local.buffer), nameBytes, new Uint8Array(packed), new Uint8Array(after.buffer)]) {
      parts.push(part);
      offset += part.length;
    }
    directory.push(new Uint8Array(entry.buffer), nameBytes);
  }
  const directorySize = directory.reduce((sum, part) => sum + part.length, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(8, entries.length, true);
  end.setUint16(10, entries.length, true);
  end.setUint32(12, directorySize, true);
  end.setUint32(16, offset, true);
  return joinedPieces([...parts, ...directory, new Uint8Array(end.buffer)]);
}

/** The entries of a workbook's container, unpacked. */
export function workbookEntries(bytes: Uint8Array): ZipEntry[] {
  const zip = XLSX.CFB.read(bytes, { type: "array" });
  return zip.FileIndex.flatMap((file: { type: number; content?: unknown }, i: number) =>
    file.type === 2 && file.content !== undefined ? [{ name: zip.FullPaths[i].replace(/^[^/]*\//, ""), content: new Uint8Array(file.content as ArrayLike<number>) }] : [],
  );
}
