// The text of a value cell of the merge review.

import { germanLongDate, localNoonOfDay, type MergeFieldName } from "../../model";

/** The text of a value cell: a birthday as a German long date, anything
 * else as it stands. */
export function mergeCellText(field: MergeFieldName, value: string): string {
  if (value === "") return "";
  if (field !== "birthday") return value;
  const date = localNoonOfDay(value);
  return date === null ? value : germanLongDate.format(date);
}
