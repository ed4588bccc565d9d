import Papa from "papaparse";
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

/** Reads CSV text with a header line into row records. The separator is
 * detected; headers and cells are trimmed. What the parser could not read
 * cleanly comes back as problem texts, beside the rows it did read. */
export function parseCsvText(text: string): ParsedCsv {
  // The parser's own header mode keeps rows in plain objects keyed by the
  // header text, where a column named "__proto__" loses its cells. It reads
  // plain rows here, and the header is applied below with the parser's
  // rules: unique names, a mismatch problem for every row of another width.
  const parsed = Papa.parse<string[]>(text.replace(/^\uFEFF/, ""), {
    skipEmptyLines: true,
    transform: (value) => value.trim(),
  });
  const problems: CsvProblem[] = [];
  let problemCount = 0;
  const addProblem = (problem: CsvProblem) => {
    problemCount++;
    if (problems.length < shownProblems) problems.push(problem);
  };
  // The parser counts its rows from 0 with the header line as row 0.
  for (const error of parsed.errors) {
    addProblem({ message: error.message, line: error.row === undefined ? undefined : error.row + 1 });
  }

  const data = parsed.data;
  const headers = data.length > 0 ? uniqueHeaders(data[0]) : [];
  const rows: RowRecord[] = [];
  for (let i = 1; i < data.length; i++) {
    const cells = data[i];
    if (cells.length !== headers.length) {
      const kind = cells.length > headers.length ? "Too many" : "Too few";
      addProblem({
        message: `${kind} fields: expected ${headers.length} fields but parsed ${cells.length}`,
        line: i + 1,
      });
    }
    // Every record has every column, so the first row names all of them.
    const record = new Map<string, string>();
    for (let j = 0; j < headers.length; j++) {
      const header = headers[j];
      if (header !== undefined) record.set(header, cells[j] ?? "");
    }
    rows.push(record);
  }

  const texts = problems.map(problemText);
  if (problemCount > shownProblems) texts.push(`… und ${problemCount - shownProblems} weitere Hinweise.`);
  return { rows, problems: texts };
}
