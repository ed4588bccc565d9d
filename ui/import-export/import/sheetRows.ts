import { CellRow, columnPlaces } from "./cellRow";
import { mostColumns, tooManyColumnsText } from "./listBounds";
import { mapColumns } from "./mapColumns";
import type { RowRecord } from "./types";

/** The top rows in which the header row is looked for. */
export const headerSearchRows = 10;

/** The first of the top 10 rows with at least two filled cells that map to
 * at least two fields; row 0 when none does. Title lines and blank lines
 * above the table are so passed over, and so is a row of more cells than a
 * header may have. */
export function findHeaderRow(rows: readonly (readonly string[])[]): number {
  const end = Math.min(rows.length, headerSearchRows);
  for (let i = 0; i < end; i++) {
    const filled = rows[i].map((cell) => cell.trim()).filter((cell) => cell !== "");
    if (filled.length >= 2 && filled.length <= mostColumns && mapColumns(filled).size >= 2) return i;
  }
  return 0;
}

/** Throws the refusal of a header row that names more columns than any
 * contact list has. */
export function refuseTooManyColumns(named: number): void {
  if (named > mostColumns) throw new Error(tooManyColumnsText(named));
}

/** Keys of the header cells: an empty header gives none (its column is not
 * read), a repeated one gets " (2)", " (3)", … A generated key never takes
 * a text that stands in the header row itself, so no column hides another. */
function headerKeys(cells: readonly string[]): (string | undefined)[] {
  const trimmed = cells.map((cell) => cell.trim());
  const inRow = new Set(trimmed);
  const taken = new Set<string>();
  const occurrences = new Map<string, number>();
  return trimmed.map((header) => {
    if (header === "") return undefined;
    let count = (occurrences.get(header) ?? 0) + 1;
    occurrences.set(header, count);
    if (!taken.has(header)) {
      taken.add(header);
      return header;
    }
    let key = `${header} (${count})`;
    while (inRow.has(key) || taken.has(key)) key = `${header} (${++count})`;
    occurrences.set(header, count);
    taken.add(key);
    return key;
  });
}

/** The rows under the header row as records; rows whose cells are all empty
 * are left out, and a short row gives "" for its missing cells. */
export function sheetRowsToObjects(rows: readonly (readonly string[])[], headerIndex: number): RowRecord[] {
  const places = columnPlaces(headerKeys(rows[headerIndex] ?? []));
  refuseTooManyColumns(places.size);
  const records: RowRecord[] = [];
  for (let i = headerIndex + 1; i < rows.length; i++) {
    const cells = rows[i];
    if (cells.every((cell) => cell === "")) continue;
    records.push(new CellRow(places, cells));
  }
  return records;
}
