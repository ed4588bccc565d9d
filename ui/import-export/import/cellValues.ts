import type { RowRecord } from "./types";

/** The cell's trimmed text, or nothing when it is empty or unmapped. */
export function cellValue(row: RowRecord, header: string | undefined): string | undefined {
  if (header === undefined) return undefined;
  const text = row.get(header)?.trim();
  return text === undefined || text === "" ? undefined : text;
}

/** The values of a cell that holds several, as exports write them
 * ("a@x.de ::: b@y.de"): trimmed, without empty ones, in order. */
export function cellValues(row: RowRecord, header: string | undefined): string[] {
  const text = cellValue(row, header);
  if (text === undefined) return [];
  if (!text.includes(":::")) return [text];
  return text
    .split(":::")
    .map((value) => value.trim())
    .filter((value) => value !== "");
}

/** The lines of a cell joined with ", ": an address written over several
 * lines as one line. */
export function oneLine(text: string): string {
  return text
    .split(/\r?\n|\r/)
    .map((line) => line.trim())
    .filter((line) => line !== "")
    .join(", ");
}
