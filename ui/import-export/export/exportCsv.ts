// The two CSV files of the list export. Papa Parse's unparse with its
// defaults writes the text form other programs expect: comma, CR LF between
// lines, quotes only where a field needs them, no byte-order mark. Values are
// written as stored; nothing is escaped for spreadsheets.

import Papa from "papaparse";
import type { Contact } from "../../model";
import { germanDate } from "./germanDate";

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

/** Gives the page its turn (input, frames) between two slices. */
export type Pause = () => Promise<void>;

const pauseForPage: Pause = () => new Promise((resolve) => setTimeout(resolve, 0));

/** Rows written per slice: a few milliseconds' work, so that a list of tens
 * of thousands never holds the page. */
export const csvSliceRows = 1000;

export interface CsvSlicing {
  pause?: Pause;
  sliceRows?: number;
}

/** The same text as the one-go functions, written a slice of rows at a time
 * with a pause between the slices. Each slice is quoted by the same rules and
 * the slices are joined by the line end, so the text does not change. */
async function unparseInSlices<Row extends Record<string, string>>(
  columns: readonly string[],
  contacts: readonly Contact[],
  rowOf: (contact: Contact) => Row,
  { pause = pauseForPage, sliceRows = csvSliceRows }: CsvSlicing,
): Promise<string> {
  if (contacts.length === 0) return unparseRecords(columns, []);
  const parts: string[] = [];
  for (let start = 0; start < contacts.length; start += sliceRows) {
    if (start > 0) await pause();
    const rows = contacts.slice(start, start + sliceRows).map(rowOf);
    parts.push(Papa.unparse(rows, { header: start === 0, columns: [...columns] }));
  }
  return parts.join("\r\n");
}

export function contactsCsvInSlices(contacts: readonly Contact[], slicing: CsvSlicing = {}): Promise<string> {
  return unparseInSlices(contactsCsvColumns, contacts, contactsCsvRow, slicing);
}

export function mailMergeCsvInSlices(contacts: readonly Contact[], slicing: CsvSlicing = {}): Promise<string> {
  return unparseInSlices(mailMergeCsvColumns, contacts, mailMergeCsvRow, slicing);
}
