import Papa from "papaparse";
import { CellRow, columnPlaces } from "./cellRow";
import { findHeaderRow, headerSearchRows, refuseTooManyColumns } from "./sheetRows";
import type { ParsedCsv, RowRecord } from "./types";

const shownProblems = 5;

interface CsvProblem {
  message: string;
  /** Line in the file, header line = 1. */
  line?: number;
}

/** Header names made unique the way the CSV parser does it: the first keeps
 * its name, later ones get "_1", "_2", … A generated name never takes a
 * name that stands in the header row itself. An empty header names no
 * column: its cells are not read, as in a workbook. */
function uniqueHeaders(cells: readonly string[]): (string | undefined)[] {
  const trimmed = cells.map((cell) => cell.trim());
  const inRow = new Set(trimmed);
  const taken = new Set<string>();
  const nextSuffix = new Map<string, number>();
  return trimmed.map((header) => {
    if (header === "") return undefined;
    if (!taken.has(header)) {
      taken.add(header);
      nextSuffix.set(header, 1);
      return header;
    }
    let suffix = nextSuffix.get(header) ?? 1;
    let name = `${header}_${suffix}`;
    while (inRow.has(name) || taken.has(name)) name = `${header}_${++suffix}`;
    nextSuffix.set(header, suffix + 1);
    taken.add(name);
    return name;
  });
}

function problemText({ message, line }: CsvProblem): string {
  return line === undefined ? message : `${message} (Zeile ${line})`;
}

/** The beginning of the text in which the separator and line break are
 * found: many times the first lines of any real list. */
const guessLength = 256 * 1024;

/** Rows between two reports of the rows read so far. */
export const csvProgressRows = 5_000;

/** The first problems of a kind, and how many there were. */
class Problems {
  readonly shown: CsvProblem[] = [];
  count = 0;

  add(problem: CsvProblem): void {
    this.count++;
    if (this.shown.length < shownProblems) this.shown.push(problem);
  }
}

/** A row as the parser gave it, before the header row is known. */
interface RawRow {
  cells: string[];
  errors: CsvProblem[];
}

/** Reads CSV text with a header line into row records. The separator is
 * detected; headers and cells are trimmed. The header line is found as in
 * a sheet: the first of the top 10 lines that names at least two fields,
 * so note and title lines above it are passed over. What the parser could
 * not read cleanly comes back as problem texts, beside the rows it did
 * read. `onRows`, when given, is told the number of rows read so far every
 * few thousand rows while the text is read. */
export function parseCsvText(text: string, onRows?: (rows: number) => void): ParsedCsv {
  const rows: RowRecord[] = [];
  const { problems } = eachCsvRow(text, (row) => {
    rows.push(row);
    if (onRows !== undefined && rows.length % csvProgressRows === 0) onRows(rows.length);
  });
  return { rows, problems };
}

/** Reads CSV text as `parseCsvText` does, handing each row record to
 * `onRow` as it is read instead of keeping it; the same text always gives
 * the same rows. An exception thrown by `onRow` ends the reading. Gives the
 * problem texts. Throws when the header row names more columns than any
 * contact list has. */
export function eachCsvRow(text: string, onRow: (row: RowRecord) => void): { problems: string[] } {
  const input = text.replace(/^\uFEFF/, "");
  // The separator and line break are found first, as the parser finds them
  // in a text read whole; the text is then read row by row, so that a long
  // one can tell how far it has got. The parser's own header mode keeps
  // rows in plain objects keyed by the header text, where a column named
  // "__proto__" loses its cells. It reads plain rows here, and the header
  // is applied below with the parser's rules: unique names, a mismatch
  // problem for every row of another width.
  // The parser guesses the separator by reading the text with each candidate;
  // with a wrong one a quoted cell seems to run on to the text's end, so
  // over a whole long list the guess alone took seconds and hundreds of
  // megabytes. Its first lines are all the guess looks at.
  const guess = Papa.parse<string[]>(input.slice(0, guessLength), { skipEmptyLines: true, preview: 1 });
  const parserProblems = new Problems();
  const widthProblems = new Problems();
  let headers: (string | undefined)[] | undefined;
  let places: ReadonlyMap<string, number> = new Map();
  // The lines above the header line, which the width problems' line
  // numbers count as well.
  let linesAbove = 0;
  let rowCount = 0;
  // The first rows, held until the header row among them is known.
  let firstRows: RawRow[] | null = [];

  const addRow = (cells: string[]): void => {
    if (headers === undefined) return;
    if (cells.length !== headers.length) {
      const kind = cells.length > headers.length ? "Too many" : "Too few";
      widthProblems.add({
        message: `${kind} fields: expected ${headers.length} fields but parsed ${cells.length}`,
        line: rowCount + 2 + linesAbove,
      });
    }
    rowCount++;
    // Every record has every column, so the first row names all of them.
    onRow(new CellRow(places, cells));
  };

  // Takes the header row from the rows held, passes over those above it,
  // and reads the rest as data rows.
  const settleHeader = (): void => {
    if (firstRows === null) return;
    const held = firstRows;
    firstRows = null;
    if (held.length === 0) return;
    const headerIndex = findHeaderRow(held.map((row) => row.cells));
    linesAbove = headerIndex;
    headers = uniqueHeaders(held[headerIndex].cells);
    places = columnPlaces(headers);
    refuseTooManyColumns(places.size);
    for (const error of held[headerIndex].errors) parserProblems.add(error);
    for (const row of held.slice(headerIndex + 1)) {
      for (const error of row.errors) parserProblems.add(error);
      addRow(row.cells);
    }
  };

  // The parser counts its rows from 0 with the first line as row 0, empty
  // lines included.
  let parsedRows = 0;
  Papa.parse<string[]>(input, {
    delimiter: guess.meta.delimiter,
    newline: guess.meta.linebreak as "\r\n" | "\n" | "\r",
    step: ({ data: raw, errors }) => {
      const row = parsedRows++;
      const problems = errors.map((error) => ({ message: error.message, line: row + 1 }));
      // An empty line holds one empty cell, before the cells are trimmed.
      if (raw.length === 1 && raw[0] === "") {
        if (firstRows === null) for (const problem of problems) parserProblems.add(problem);
        return;
      }
      const cells = raw.map((cell) => cell.trim());
      if (firstRows !== null) {
        firstRows.push({ cells, errors: problems });
        if (firstRows.length === headerSearchRows) settleHeader();
        return;
      }
      for (const problem of problems) parserProblems.add(problem);
      addRow(cells);
    },
  });
  settleHeader();
  for (const error of guess.errors) if (error.type === "Delimiter") parserProblems.add({ message: error.message });

  const problems = [...parserProblems.shown, ...widthProblems.shown].slice(0, shownProblems);
  const problemCount = parserProblems.count + widthProblems.count;
  const texts = problems.map(problemText);
  if (problemCount > shownProblems) texts.push(`… und ${problemCount - shownProblems} weitere Hinweise.`);
  return { problems: texts };
}
