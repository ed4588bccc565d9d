import { countPhrase } from "../../model";
import { cellValue } from "./cellValues";
import { mapRowColumns } from "./columnValues";
import { headersTaken } from "./mapColumns";
import { rowsToDrafts } from "./rowsToDrafts";
import { sheetKey } from "./sheetChoices";
import { sheetGroupName, yearFromName } from "./sheetNames";
import type { DraftSource, ImportDraft, ImportFileResult, ImportLines, MappedColumn, RowRecord } from "./types";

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

/** The drafts and report lines of one CSV file or one sheet. */
export function rowsReport(
  rows: readonly RowRecord[],
  groupName: string | undefined,
  draftSource: DraftSource,
): { contacts: ImportDraft[]; lines: string[] } {
  if (rows.length === 0) return { contacts: [], lines: ["Keine Datenzeilen enthalten."] };

  // Columns without a value in any row are named in no line, unless no
  // column holds one.
  const allHeaders = [...rows[0].keys()];
  const valued = allHeaders.filter((header) => rows.some((row) => cellValue(row, header) !== undefined));
  const headers = valued.length > 0 ? valued : allHeaders;
  const mapping = mapRowColumns(rows);
  const read = rowsToDrafts(rows, mapping);
  if (read.contacts.length === 0) {
    return {
      contacts: [],
      lines: [
        `${rowsPhrase(rows.length)} gelesen, aber kein einziger Name — ohne Namen wird nichts importiert.`,
        `Gefundene Spalten: ${headers.join(", ")}`,
        "Benenne die Spalten in der Datei z. B. Vorname, Nachname, E-Mail, Telefon.",
      ],
    };
  }

  const contacts = read.contacts.map((draft) => ({
    ...draft,
    groups: groupName === undefined || draft.groups.includes(groupName) ? draft.groups : [...draft.groups, groupName],
    source: draftSource,
  }));

  const lines = [`${contactsPhrase(contacts.length)} gelesen (${rowsPhrase(rows.length)}).`];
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
  if (unused.length > 0) lines.push(`Nicht übernommen: ${unused.join(", ")}`);
  return { contacts, lines };
}

/** One CSV file: no group from the file itself, its reading problems. */
export function csvFileResult(result: Extract<ImportFileResult, { kind: "csv" }>): ImportLines {
  const { name } = result.file;
  const { contacts, lines } = rowsReport(result.rows, undefined, source(name, yearFromName(name)));
  return { contacts, lines, problems: [...result.problems] };
}

/** The chosen sheets of one workbook, each with its name as group unless
 * it is a default name. */
export function workbookResult(
  result: Extract<ImportFileResult, { kind: "excel" }>,
  fileIndex: number,
  chosen: ReadonlySet<string>,
): ImportLines {
  const { sheets } = result;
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
  const fileYear = yearFromName(result.file.name);
  for (const sheet of picked) {
    const sheetSource = source(sheet.name.trim(), yearFromName(sheet.name) ?? fileYear);
    const report = rowsReport(sheet.rows, sheetGroupName(sheet.name), sheetSource);
    if (sheets.length > 1) prefixFirst(report.lines, `Reiter „${sheet.name}“ — `);
    append(contacts, report.contacts);
    append(lines, report.lines);
  }
  const leftOut = sheets.length - picked.length;
  if (leftOut === 1) lines.push("1 Reiter war nicht ausgewählt — daraus wurde nichts übernommen.");
  else if (leftOut > 1) lines.push(`${leftOut} Reiter waren nicht ausgewählt — daraus wurde nichts übernommen.`);
  return { contacts, lines, problems: [] };
}

/** The drafts, report lines and problems of the whole import. A file that
 * could not be read is a problem; the others are imported all the same. */
export function importResults(results: readonly ImportFileResult[], chosen: ReadonlySet<string>): ImportLines {
  const several = results.length > 1;
  const contacts: ImportDraft[] = [];
  const lines: string[] = [];
  const problems: string[] = [];
  results.forEach((result, fileIndex) => {
    const name = result.file.name;
    if (result.kind === "error") {
      problems.push(`„${name}“ konnte nicht gelesen werden: ${result.message}`);
      return;
    }
    const part = result.kind === "csv" ? csvFileResult(result) : workbookResult(result, fileIndex, chosen);
    append(contacts, part.contacts);
    if (several) {
      append(lines, prefixFirst(part.lines, `„${name}“ — `));
      append(problems, part.problems.map((problem) => `„${name}“: ${problem}`));
    } else {
      append(lines, part.lines);
      append(problems, part.problems);
    }
  });
  if (several) lines.unshift(`${contactsPhrase(contacts.length)} aus ${results.length} Dateien gelesen:`);
  return { contacts, lines, problems };
}
