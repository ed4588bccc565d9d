// The two CSV files of the list export. Papa Parse's unparse with its
// defaults writes the text form other programs expect: comma, CR LF between
// lines, quotes only where a field needs them, no byte-order mark. Values are
// written as stored; nothing is escaped for spreadsheets.

import Papa from "papaparse";
import { runInSlices, Utf8Pieces, type Contact, type Pause, type Steps } from "../../model";
import { germanDate } from "./germanDate";
import { exportPieceBytes } from "./exportPieces";

export const contactsCsvColumns = [
  "Vorname",
  "Nachname",
  "E-Mail",
  "Telefon",
  "Mobil",
  "Firma",
  "Straße",
  "PLZ",
  "Ort",
  "Land",
  "Geburtstag",
  "Notizen",
] as const;

export const mailMergeCsvColumns = ["Vorname", "Nachname", "Straße", "PLZ", "Ort", "Land"] as const;

export type ContactsCsvRow = Record<(typeof contactsCsvColumns)[number], string>;
export type MailMergeCsvRow = Record<(typeof mailMergeCsvColumns)[number], string>;

export function contactsCsvRow(contact: Contact): ContactsCsvRow {
  return {
    Vorname: contact.firstName ?? "",
    Nachname: contact.lastName ?? "",
    "E-Mail": contact.email ?? "",
    Telefon: contact.phone ?? "",
    Mobil: contact.mobile ?? "",
    Firma: contact.company ?? "",
    Straße: contact.street ?? "",
    PLZ: contact.zip ?? "",
    Ort: contact.city ?? "",
    Land: contact.country ?? "",
    Geburtstag: germanDate(contact.birthday),
    Notizen: contact.notes ?? "",
  };
}

export function mailMergeCsvRow(contact: Contact): MailMergeCsvRow {
  return {
    Vorname: contact.firstName ?? "",
    Nachname: contact.lastName ?? "",
    Straße: contact.street ?? "",
    PLZ: contact.zip ?? "",
    Ort: contact.city ?? "",
    Land: contact.country ?? "",
  };
}

// An empty record list alone would give the empty text: the header line is
// then written as a row of its own, quoted by the same rules.
function unparseRecords<Row extends Record<string, string>>(columns: readonly string[], rows: Row[]): string {
  return rows.length === 0 ? Papa.unparse([[...columns]]) : Papa.unparse(rows);
}

export function contactsCsv(contacts: readonly Contact[]): string {
  return unparseRecords(contactsCsvColumns, contacts.map(contactsCsvRow));
}

export function mailMergeCsv(contacts: readonly Contact[]): string {
  return unparseRecords(mailMergeCsvColumns, contacts.map(mailMergeCsvRow));
}

/** Rows per piece of the text: well under a slice's time, so that the
 * slices end close to their time. */
export const csvPieceRows = 200;

export interface CsvSlicing {
  pause?: Pause;
  pieceRows?: number;
  /** The most bytes of one of the pieces given back. */
  pieceBytes?: number;
}

/** The text's UTF-8 bytes a piece of rows at a time, yielding after each.
 * Each piece of rows is quoted by the same rules and follows the one before
 * after a line end, so the bytes are the one-go functions' text's own. */
function* unparseSteps<Row extends Record<string, string>>(
  columns: readonly string[],
  contacts: readonly Contact[],
  rowOf: (contact: Contact) => Row,
  pieceRows: number,
  pieceBytes: number,
): Steps<Uint8Array[]> {
  const bytes = new Utf8Pieces(pieceBytes);
  if (contacts.length === 0) bytes.add(unparseRecords(columns, []));
  for (let start = 0; start < contacts.length; start += pieceRows) {
    const rows = contacts.slice(start, start + pieceRows).map(rowOf);
    if (start > 0) bytes.add("\r\n");
    bytes.add(Papa.unparse(rows, { header: start === 0, columns: [...columns] }));
    yield;
  }
  return bytes.finish();
}

/** The UTF-8 bytes of `contactsCsv`, made in slices with a pause between
 * them, so that a list of tens of thousands never holds the page; in pieces
 * that the host's export writer takes one at a time. */
export function contactsCsvBytesInSlices(
  contacts: readonly Contact[],
  { pause, pieceRows = csvPieceRows, pieceBytes = exportPieceBytes }: CsvSlicing = {},
): Promise<Uint8Array[]> {
  return runInSlices(unparseSteps(contactsCsvColumns, contacts, contactsCsvRow, pieceRows, pieceBytes), pause);
}

/** The UTF-8 bytes of `mailMergeCsv`, made in slices and in pieces. */
export function mailMergeCsvBytesInSlices(
  contacts: readonly Contact[],
  { pause, pieceRows = csvPieceRows, pieceBytes = exportPieceBytes }: CsvSlicing = {},
): Promise<Uint8Array[]> {
  return runInSlices(unparseSteps(mailMergeCsvColumns, contacts, mailMergeCsvRow, pieceRows, pieceBytes), pause);
}
