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

/** A day-first date as YYYY-MM-DD. One whose month would be above 12 is
 * written month first, as American lists write it ("3/15/1990"), when its
 * first number can be the month; else it is no date. */
function dayOrMonthFirst(text: string): string | undefined {
  const date = dayFirstDate(text);
  if (date === undefined) return undefined;
  const [year, month, day] = date.split("-");
  if (Number(month) <= 12) return date;
  return Number(day) <= 12 && Number(month) <= 31 ? `${year}-${day}-${month}` : undefined;
}

/** YYYY-MM-DD from an ISO text (a time behind it is dropped) or from a
 * day-first date with full stops or slashes. No calendar test is made, but
 * a date with a zero day or month is none, and a month above 12 is read as
 * the day. */
export function parseBirthdayCell(text: string | undefined): string | undefined {
  if (text === undefined || text === "") return undefined;
  const date = isoStart.exec(text)?.[1] ?? dayOrMonthFirst(text);
  return date === undefined || emptyDate.test(date) ? undefined : date;
}
