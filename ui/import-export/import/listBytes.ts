// What a list file's bytes are: a workbook container, or text in one of the
// encodings that spreadsheet programs and address books write.

const byteOrderMarks: readonly (readonly [readonly number[], string])[] = [
  [[0xef, 0xbb, 0xbf], "utf-8"],
  [[0xff, 0xfe], "utf-16le"],
  [[0xfe, 0xff], "utf-16be"],
];

const zipSignature: readonly number[] = [0x50, 0x4b, 0x03, 0x04];

// ZIP (.xlsx, .xlsb, .ods) and OLE compound files (.xls).
const workbookSignatures: readonly (readonly number[])[] = [zipSignature, [0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1]];

function startsWith(bytes: Uint8Array, prefix: readonly number[]): boolean {
  if (bytes.length < prefix.length) return false;
  return prefix.every((byte, index) => bytes[index] === byte);
}

/** The bytes begin as a workbook file does, whatever the file is named. */
export function isWorkbookContainer(bytes: Uint8Array): boolean {
  return workbookSignatures.some((signature) => startsWith(bytes, signature));
}

/** The bytes begin as a ZIP container does. */
export function isZipContainer(bytes: Uint8Array): boolean {
  return startsWith(bytes, zipSignature);
}

/** Line ends of a carriage return alone, as Mac programs write text. */
function hasCarriageReturnLinesOnly(bytes: Uint8Array): boolean {
  return bytes.indexOf(0x0d) !== -1 && bytes.indexOf(0x0a) === -1;
}

/** The text of a list file: a byte-order mark decides its encoding (and is
 * removed); without one, valid UTF-8 is read as UTF-8. Anything else is
 * read as Mac Roman when its lines end in a carriage return alone (a sheet
 * saved as "CSV (Macintosh)"), else as Windows-1252, which Excel's and
 * Outlook's CSV files are written in. */
export function decodeListText(bytes: Uint8Array): string {
  for (const [mark, encoding] of byteOrderMarks) {
    if (startsWith(bytes, mark)) return new TextDecoder(encoding, { ignoreBOM: true }).decode(bytes.subarray(mark.length));
  }
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder(hasCarriageReturnLinesOnly(bytes) ? "macintosh" : "windows-1252").decode(bytes);
  }
}
