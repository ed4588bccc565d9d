import { countPhrase } from "../../model";
import { ColumnValues, mapJudgedColumns } from "./columnValues";
import { headersTaken } from "./mapColumns";
import { draftRowsReader } from "./rowsToDrafts";
import { sheetGroupName, sheetKey, yearFromName } from "./sheetNames";
import type { DraftSource, ImportDraft, ImportFile, ImportFileResult, ImportLines, MappedColumn, RowRecord } from "./types";

const rowsPhrase = (count: number) => countPhrase(count, "Zeile", "Zeilen");
const contactsPhrase = (count: number) => countPhrase(count, "Kontakt", "Kontakte");

function source(label: string, year: number | undefined): DraftSource {
  return year === undefined ? { label } : { label, year };
}

/** Puts the prefix before the first line, if there is one. */
function prefixFirst(lines: string[], prefix: string): string[] {
  if (lines.length > 0) lines[0] = prefix + lines[0];
  return lines;
}

function append<T>(target: T[], items: readonly T[]): void {
  for (const item of items) target.push(item);
}

/** "Telefon ← „Telefon geschäftlich“, „Telefon (privat)“, Mobil ← …": each
 * field once, with its columns in the order they are tried. */
function mappingText(mapped: readonly MappedColumn[]): string {
  const parts: string[] = [];
  let label: string | undefined;
  for (const column of mapped) {
    const quoted = `„${column.header}“`;
    parts.push(column.label === label ? quoted : `${column.label} ← ${quoted}`);
    label = column.label;
  }
  return parts.join(", ");
}

/** At most this many unused columns are named; the others are counted. */
const namedUnusedColumns = 10;

const count = new Intl.NumberFormat("de-DE");

/** "A, B, C" for the first ten headers, then "… und <k> weitere". */
function unusedText(headers: readonly string[]): string {
  const named = headers.slice(0, namedUnusedColumns).join(", ");
  const rest = headers.length - namedUnusedColumns;
  return rest > 0 ? `${named} … und ${count.format(rest)} weitere` : named;
}

/** A table's rows, which can be gone through more than once: a CSV text is
 * read again, a sheet's cells are turned into rows again. */
export type RowPass = (each: (row: RowRecord) => void) => void;

/** The pass over rows in a list. */
export function rowsPass(rows: readonly RowRecord[]): RowPass {
  return (each) => {
    for (const row of rows) each(row);
  };
}

/** What one CSV file or one sheet gave: its drafts, finished with the group
 * and source, and its report lines. */
export interface TableReport {
  rowCount: number;
  contacts: ImportDraft[];
  lines: string[];
}

/** The drafts and report lines of one CSV file or one sheet, from two
 * passes over its rows: the first judges the columns by their values, the
 * second turns the rows into drafts through the mapping. No row is kept. */
export function tableReport(pass: RowPass, groupName: string | undefined, draftSource: DraftSource): TableReport {
  let values: ColumnValues | undefined;
  let rowCount = 0;
  pass((row) => {
    values ??= new ColumnValues([...row.keys()]);
    values.add(row);
    rowCount++;
  });
  if (values === undefined) return { rowCount: 0, contacts: [], lines: ["Keine Datenzeilen enthalten."] };

  // Columns without a value in any row are named in no line, unless no
  // column holds one.
  const allHeaders = values.headers;
  const valued = allHeaders.filter((header) => values?.holdsValues(header));
  const headers = valued.length > 0 ? valued : allHeaders;
  const mapping = mapJudgedColumns(values);
  const reader = draftRowsReader(mapping);
  pass((row) => reader.add(row));
  const read = reader.finish();
  if (read.contacts.length === 0) {
    return {
      rowCount,
      contacts: [],
      lines: [
        `${rowsPhrase(rowCount)} gelesen, aber kein einziger Name — ohne Namen wird nichts importiert.`,
        `Gefundene Spalten: ${headers.join(", ")}`,
        "Benenne die Spalten in der Datei z. B. Vorname, Nachname, E-Mail, Telefon.",
      ],
    };
  }

  const { contacts } = read;
  for (const draft of contacts) {
    if (groupName !== undefined && !draft.groups.includes(groupName)) draft.groups.push(groupName);
    draft.source = draftSource;
  }

  const lines = [`${contactsPhrase(contacts.length)} gelesen (${rowsPhrase(rowCount)}).`];
  if (read.skipped > 0) lines.push(`${rowsPhrase(read.skipped)} ohne verwertbaren Inhalt übersprungen.`);
  if (read.unnamed > 0) {
    const examples = read.unnamedExamples.map((example) => `„${example}“`).join(", ");
    lines.push(
      `${rowsPhrase(read.unnamed)} OHNE NAMEN nicht importiert — jeder Eintrag braucht einen Namen` +
        (examples === "" ? "." : ` (z. B. ${examples}).`),
    );
  }
  if (groupName !== undefined) lines.push(`Alle kommen in die Gruppe „${groupName}“.`);
  if (read.mapped.length > 0) lines.push(`Zuordnung: ${mappingText(read.mapped)}`);
  const fed = headersTaken(mapping, read.passedOver);
  const unused = headers.filter((header) => !fed.has(header));
  if (unused.length > 0) lines.push(`Nicht übernommen: ${unusedText(unused)}`);
  return { rowCount, contacts, lines };
}

/** The drafts and report lines of one CSV file or one sheet. */
export function rowsReport(
  rows: readonly RowRecord[],
  groupName: string | undefined,
  draftSource: DraftSource,
): { contacts: ImportDraft[]; lines: string[] } {
  const { contacts, lines } = tableReport(rowsPass(rows), groupName, draftSource);
  return { contacts, lines };
}

/** One sheet's report: its name as group unless it is a default name, its
 * year from its name, else from the file's. */
export function sheetReport(pass: RowPass, sheetName: string, fileName: string): TableReport {
  const sheetSource = source(sheetName.trim(), yearFromName(sheetName) ?? yearFromName(fileName));
  return tableReport(pass, sheetGroupName(sheetName), sheetSource);
}

/** One CSV file's report: no group from the file itself. */
export function csvReport(pass: RowPass, fileName: string): TableReport {
  return tableReport(pass, undefined, source(fileName, yearFromName(fileName)));
}

/** A file of an import as read: each CSV file and sheet already turned into
 * its drafts and lines, none of its rows kept. */
export type ReadList =
  | { kind: "csv"; file: ImportFile; table: TableReport; problems: string[] }
  | { kind: "excel"; file: ImportFile; sheets: { name: string; table: TableReport }[] }
  | { kind: "error"; file: ImportFile; message: string };

/** The file's rows turned into reports. */
export function readListOf(result: ImportFileResult): ReadList {
  const { file } = result;
  if (result.kind === "error") return result;
  if (result.kind === "csv") return { kind: "csv", file, table: csvReport(rowsPass(result.rows), file.name), problems: result.problems };
  return {
    kind: "excel",
    file,
    sheets: result.sheets.map((sheet) => ({ name: sheet.name, table: sheetReport(rowsPass(sheet.rows), sheet.name, file.name) })),
  };
}

function csvLines(list: Extract<ReadList, { kind: "csv" }>): ImportLines {
  return { contacts: list.table.contacts, lines: [...list.table.lines], problems: [...list.problems] };
}

/** The chosen sheets of one workbook, read. */
function workbookLines(list: Extract<ReadList, { kind: "excel" }>, fileIndex: number, chosen: ReadonlySet<string>): ImportLines {
  const { sheets } = list;
  if (sheets.length === 0) return { contacts: [], lines: ["Kein Reiter mit Datenzeilen enthalten."], problems: [] };
  const picked = sheets.filter((_, sheetIndex) => chosen.has(sheetKey(fileIndex, sheetIndex)));
  if (picked.length === 0) {
    return {
      contacts: [],
      lines: ["Kein Reiter ausgewählt — aus dieser Datei wurde nichts übernommen."],
      problems: [],
    };
  }

  const contacts: ImportDraft[] = [];
  const lines: string[] = [];
  for (const sheet of picked) {
    const sheetLines = [...sheet.table.lines];
    if (sheets.length > 1) prefixFirst(sheetLines, `Reiter „${sheet.name}“ — `);
    append(contacts, sheet.table.contacts);
    append(lines, sheetLines);
  }
  const leftOut = sheets.length - picked.length;
  if (leftOut === 1) lines.push("1 Reiter war nicht ausgewählt — daraus wurde nichts übernommen.");
  else if (leftOut > 1) lines.push(`${leftOut} Reiter waren nicht ausgewählt — daraus wurde nichts übernommen.`);
  return { contacts, lines, problems: [] };
}

/** One CSV file: no group from the file itself, its reading problems. */
export function csvFileResult(result: Extract<ImportFileResult, { kind: "csv" }>): ImportLines {
  return csvLines(readListOf(result) as Extract<ReadList, { kind: "csv" }>);
}

/** The chosen sheets of one workbook, each with its name as group unless
 * it is a default name. */
export function workbookResult(
  result: Extract<ImportFileResult, { kind: "excel" }>,
  fileIndex: number,
  chosen: ReadonlySet<string>,
): ImportLines {
  return workbookLines(readListOf(result) as Extract<ReadList, { kind: "excel" }>, fileIndex, chosen);
}

/** The drafts, report lines and problems of the whole import. A file that
 * could not be read is a problem; the others are imported all the same. */
export function importResults(results: readonly ImportFileResult[], chosen: ReadonlySet<string>): ImportLines {
  return readListsResult(results.map(readListOf), chosen);
}

/** As `importResults`, for files already read into their reports. */
export function readListsResult(lists: readonly ReadList[], chosen: ReadonlySet<string>): ImportLines {
  const several = lists.length > 1;
  const contacts: ImportDraft[] = [];
  const lines: string[] = [];
  const problems: string[] = [];
  lists.forEach((list, fileIndex) => {
    const name = list.file.name;
    if (list.kind === "error") {
      problems.push(`„${name}“ konnte nicht gelesen werden: ${list.message}`);
      return;
    }
    const part = list.kind === "csv" ? csvLines(list) : workbookLines(list, fileIndex, chosen);
    append(contacts, part.contacts);
    if (several) {
      append(lines, prefixFirst(part.lines, `„${name}“ — `));
      append(problems, part.problems.map((problem) => `„${name}“: ${problem}`));
    } else {
      append(lines, part.lines);
      append(problems, part.problems);
    }
  });
  if (several) lines.unshift(`${contactsPhrase(contacts.length)} aus ${lists.length} Dateien gelesen:`);
  return { contacts, lines, problems };
}
