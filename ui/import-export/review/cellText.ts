// Texts of the merge review: a value as a cell shows it, and a record's
// creation date.

import type { MergeFieldName } from "../../model";

const isoDay = /^(\d{4})-(\d{2})-(\d{2})$/;

const longDate = new Intl.DateTimeFormat("de-DE", { day: "numeric", month: "long", year: "numeric" });
const shortDate = new Intl.DateTimeFormat("de-DE");

/** A YYYY-MM-DD text as local noon of that day, or nothing when it names no
 * real day. */
function localNoon(value: string): Date | undefined {
  const parts = isoDay.exec(value);
  if (parts === null) return undefined;
  const [year, month, day] = [Number(parts[1]), Number(parts[2]), Number(parts[3])];
  const date = new Date(year, month - 1, day, 12);
  // Days such as 2023-02-30 would roll over into the next month.
  if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day) return undefined;
  return date;
}

/** The text of a value cell: a birthday as a German long date, anything
 * else as it stands. */
export function mergeCellText(field: MergeFieldName, value: string): string {
  if (value === "") return "";
  if (field !== "birthday") return value;
  const date = localNoon(value);
  return date === undefined ? value : longDate.format(date);
}

/** An ISO time as a German short date (5.3.2024), or "" when it cannot be
 * read. */
export function formatCreatedDate(iso: string | undefined): string {
  if (iso === undefined || iso === "") return "";
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? "" : shortDate.format(date);
}
