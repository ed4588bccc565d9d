import { cellValues } from "./cellValues";
import type { RowRecord } from "./types";

export interface RowEmails {
  email?: string;
  /** The row's other values, for the notes. */
  further: string[];
}

/** The row's e-mail addresses, column by column in the order given and
 * value by value within a cell, without repeats that differ in letter case
 * only. The first one feeds the field; a value of a further column without
 * "@" is no address to write to and goes to the notes only, as does every
 * value after the one that feeds the field. */
export function rowEmails(row: RowRecord, headers: readonly string[]): RowEmails {
  const values: string[] = [];
  const seen = new Set<string>();
  let email: string | undefined;
  headers.forEach((header, column) => {
    for (const value of cellValues(row, header)) {
      const key = value.toLowerCase();
      if (seen.has(key)) continue;
      seen.add(key);
      if (email === undefined && (column === 0 || value.includes("@"))) email = value;
      else values.push(value);
    }
  });
  return email === undefined ? { further: values } : { email, further: values };
}
