import type { DraftSource, ImportDraft } from "../../store/types";

export type { DraftSource, ImportDraft };

/** What the import needs of a picked or dropped file. A browser `File`
 * is one. */
export interface ImportFile {
  readonly name: string;
  /** The media type, "" when unknown. */
  readonly type: string;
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

/** Import field → the header text of the column that feeds it, in the
 * order the fields were mapped. */
export type ColumnMapping = ReadonlyMap<ImportField, string>;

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
