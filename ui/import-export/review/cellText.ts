// Texts of the merge review: a value as a cell shows it, and a record's
// creation date.

import { localNoonOfDay, type MergeFieldName } from "../../model";

const longDate = new Intl.DateTimeFormat("de-DE", { day: "numeric", month: "long", year: "numeric" });
const shortDate = new Intl.DateTimeFormat("de-DE");

/** The text of a value cell: a birthday as a German long date, anything
 * else as it stands. */
export function mergeCellText(field: MergeFieldName, value: string): string {
  if (value === "") return "";
  if (field !== "birthday") return value;
  const date = localNoonOfDay(value);
  return date === null ? value : longDate.format(date);
}

/** An ISO time as a German short date (5.3.2024), or "" when it cannot be
 * read. */
export function formatCreatedDate(iso: string | undefined): string {
  if (iso === undefined || iso === "") return "";
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? "" : shortDate.format(date);
}
