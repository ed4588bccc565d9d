import { dayFirstDate } from "../../model";

/** The last word is the last name; the words before it are the first name. */
export function splitFullName(text: string): { firstName: string; lastName: string } {
  const words = text.split(/\s+/).filter((word) => word !== "");
  if (words.length === 0) return { firstName: "", lastName: "" };
  if (words.length === 1) return { firstName: words[0], lastName: "" };
  return { firstName: words.slice(0, -1).join(" "), lastName: words[words.length - 1] };
}

const isoStart = /^(\d{4}-\d{2}-\d{2})/;
/** A zero day or month: how exports write an empty date ("0.0.00",
 * "00.00.0000", "0000-00-00"). */
const emptyDate = /-00(-|$)/;

/** YYYY-MM-DD from an ISO text (a time behind it is dropped) or from a
 * day-first date with full stops or slashes. No calendar test is made, but
 * a date with a zero day or month is none. */
export function parseBirthdayCell(text: string | undefined): string | undefined {
  if (text === undefined || text === "") return undefined;
  const date = isoStart.exec(text)?.[1] ?? dayFirstDate(text);
  return date === undefined || emptyDate.test(date) ? undefined : date;
}
