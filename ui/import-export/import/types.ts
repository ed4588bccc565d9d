import type { DraftSource, ImportDraft } from "../../model";

export type { DraftSource, ImportDraft };

/** What the import needs of a picked or dropped file. A browser `File`
 * is one. */
export interface ImportFile {
  readonly name: string;
  /** The media type, "" when unknown. */
  readonly type: string;
  /** In bytes, known before the bytes are read. */
  readonly size: number;
  arrayBuffer(): Promise<ArrayBuffer>;
}

/** One data row: header text → cell text, in column order. */
export type RowRecord = ReadonlyMap<string, string>;

export interface ParsedCsv {
  rows: RowRecord[];
  problems: string[];
}

export interface SheetRows {
  /** As stored in the workbook. */
  name: string;
  rows: RowRecord[];
}

export type ImportField =
  | "firstName"
  | "lastName"
  | "fullName"
  | "email"
  | "phone"
  | "mobile"
  | "company"
  | "street"
  | "zip"
  | "city"
  | "country"
  | "birthday"
  | "groups"
  | "notes"
  | "archived";

/** The columns of one address (business, private, Google's "Address 1 -
 * …"), at most one for each part. */
export interface AddressColumns {
  street?: string;
  /** The house number beside the street ("Hausnummer", "Nr."), which
   * follows the street's text. */
  houseNumber?: string;
  /** The whole address in one cell, a line for each part: the street when
   * the street column holds nothing. */
  formatted?: string;
  zip?: string;
  city?: string;
  /** Postcode and city in one cell ("PLZ_Ort"): the postcode and the city
   * when their own columns hold nothing. */
  place?: string;
  country?: string;
}

/** Import field → the header text of the first column that feeds it, in
 * the order the fields were mapped; with every column of each field and
 * how a row reads them. A header text feeds at most one field, except
 * that a phone column with a kind column feeds the phone or the mobile
 * number as each row says. */
export interface ColumnMapping extends ReadonlyMap<ImportField, string> {
  /** Import field → the header texts of the columns that feed it, in the
   * order they are tried, fields in mapping order. The address fields list
   * the columns of every address in `addresses`. */
  readonly columns: ReadonlyMap<ImportField, readonly string[]>;
  /** The addresses in the order they are tried: a row's first one with a
   * street, postcode or city gives all four of its parts. */
  readonly addresses: readonly AddressColumns[];
  /** Columns of another person (an account holder's, a parent's, an
   * assistant's), in column order: each value goes to the notes under its
   * header. */
  readonly otherPersonColumns: readonly string[];
  /** A phone column → the column that names, row by row, what kind of
   * number it holds ("Phone 1 - Value" → "Phone 1 - Label"): mobile,
   * phone, fax or pager. */
  readonly numberKinds: ReadonlyMap<string, string>;
  /** A phone column → the column beside it that holds its area code
   * ("Telefonnummer" → "TelefonVorwahl"). */
  readonly areaCodes: ReadonlyMap<string, string>;
  /** The columns of a birthday written in parts, when the list has them:
   * the year, month and day columns of one set. */
  readonly birthdayParts?: BirthdayPartColumns;
}

export interface BirthdayPartColumns {
  year?: string;
  month?: string;
  day?: string;
}

export interface MappedColumn {
  /** German label of the field. */
  label: string;
  header: string;
}

export interface DraftRowsResult {
  contacts: ImportDraft[];
  /** Rows without usable content. */
  skipped: number;
  /** Rows with content but without a name. */
  unnamed: number;
  unnamedExamples: string[];
  mapped: MappedColumn[];
  /** Columns read for a field that held values in the drafts' rows but
   * gave none of them anything: a birthday column of no readable date, a
   * whole name that neither gave nor matched a name. */
  passedOver: ReadonlySet<string>;
}

export type ImportFileResult =
  | { kind: "excel"; file: ImportFile; sheets: SheetRows[] }
  | { kind: "csv"; file: ImportFile; rows: RowRecord[]; problems: string[] }
  | { kind: "error"; file: ImportFile; message: string };

export interface SheetChoice {
  /** "<file index>:<sheet index>" */
  key: string;
  fileName: string;
  sheet: SheetRows;
  contactCount: number;
  examples: string[];
  groupName?: string;
}

export interface SheetChoices {
  choices: SheetChoice[];
  /** Some workbook has more than one sheet with data rows. */
  ask: boolean;
  /** Keys of the sheets that give at least one draft. */
  preselected: Set<string>;
  all: Set<string>;
}

export interface ImportLines {
  contacts: ImportDraft[];
  lines: string[];
  problems: string[];
}
