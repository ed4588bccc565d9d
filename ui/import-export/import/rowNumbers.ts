import { withAreaCode } from "./areaCodes";
import { cellValue, cellValues } from "./cellValues";
import type { RowRecord } from "./types";

/** A phone column as a row reads it: the field its header names, and the
 * column that names each number's kind, when the list has one. */
export interface NumberColumn {
  header: string;
  field: "phone" | "mobile";
  kindHeader?: string;
  /** The column of the number's area code, when it stands apart. */
  areaHeader?: string;
}

export type NumberKind = "phone" | "mobile" | "notCalled";

export interface NumberEntry {
  value: string;
  kind: NumberKind;
  /** The kind as the row names it, for a number that feeds no field. */
  label?: string;
  header: string;
}

export interface RowNumbers {
  phone?: string;
  mobile?: string;
  /** The numbers that feed no field, as note texts. */
  further: string[];
}

/** The kind that a label or type names ("* Mobile", "Work Fax", "Handy"),
 * nothing for an empty one. Any label that names no mobile, fax or pager
 * number ("Home", "Work", "Main", "Praxis") is a phone. */
export function numberKind(label: string): NumberKind | undefined {
  const words = label
    .toLowerCase()
    .split(/[^\p{L}\p{N}]+/u)
    .filter((word) => word !== "");
  if (words.length === 0) return undefined;
  if (words.some((word) => word.startsWith("mobil") || word.startsWith("handy") || word === "cell" || word === "iphone")) {
    return "mobile";
  }
  if (words.some((word) => word.includes("fax") || word === "pager")) return "notCalled";
  return "phone";
}

/** The row's numbers, column by column in the order given and value by
 * value within a cell. A column with a kind column takes each number's
 * kind from the label in the same place (or the first label); otherwise,
 * and for an empty label, the kind is the column's field. A number whose
 * area code stands in a column of its own gets it in front. */
export function numberEntries(row: RowRecord, columns: readonly NumberColumn[]): NumberEntry[] {
  const entries: NumberEntry[] = [];
  for (const { header, field, kindHeader, areaHeader } of columns) {
    const numbers = cellValues(row, header);
    if (numbers.length === 0) continue;
    const area = cellValue(row, areaHeader);
    const values = area === undefined ? numbers : numbers.map((number) => withAreaCode(area, number));
    const labels = kindHeader === undefined ? [] : cellValues(row, kindHeader).map((label) => label.replace(/^\*\s*/, ""));
    values.forEach((value, i) => {
      const label = labels[i] ?? labels[0];
      const labelKind = label === undefined ? undefined : numberKind(label);
      const entry: NumberEntry = { value, kind: labelKind ?? field, header };
      if (labelKind === "notCalled") entry.label = label;
      entries.push(entry);
    });
  }
  return entries;
}

/** The comparison form of a number: its digits and plus signs, or its text
 * when it holds none. */
function numberKey(value: string): string {
  const digits = value.replace(/[^\d+]/g, "");
  return digits === "" ? value.toLowerCase() : digits;
}

/** The first mobile and the first phone number feed their fields; every
 * other number of the row is kept once as a note text, a fax or pager
 * number with its label. */
export function pickNumbers(entries: readonly NumberEntry[]): RowNumbers {
  const picked: RowNumbers = { further: [] };
  if (entries.length === 0) return picked;
  const fed = new Set<NumberEntry>();
  for (const entry of entries) {
    if (entry.kind !== "notCalled" && picked[entry.kind] === undefined) {
      picked[entry.kind] = entry.value;
      fed.add(entry);
    }
  }
  if (fed.size === entries.length) return picked;
  const seen = new Set(Array.from(fed, (entry) => numberKey(entry.value)));
  for (const entry of entries) {
    const key = numberKey(entry.value);
    if (fed.has(entry) || seen.has(key)) continue;
    seen.add(key);
    picked.further.push(entry.label === undefined ? entry.value : `${entry.value} (${entry.label})`);
  }
  return picked;
}
