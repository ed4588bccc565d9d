// Reading times from files. Texts are parsed as ECMAScript's Date.parse reads
// them: a date alone is midnight UTC, a date and time without offset is local
// time.

const zero = 48;

function digitsAt(text: string, start: number, count: number): number {
  let value = 0;
  for (let i = start; i < start + count; i++) {
    const d = text.charCodeAt(i) - zero;
    if (d < 0 || d > 9) return -1;
    value = value * 10 + d;
  }
  return value;
}

function daysInMonth(year: number, month: number): number {
  if (month === 2) return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 29 : 28;
  return month === 4 || month === 6 || month === 9 || month === 11 ? 30 : 31;
}

/** True when the text is exactly what toISOString writes for some instant,
 * so parsing and writing it again would give the same text. Checked by hand
 * because almost every stored time is in this form and the repair reads all
 * of them at every load. */
export function isIsoInstant(text: string): boolean {
  if (
    text.length !== 24 ||
    text.charCodeAt(4) !== 45 || // -
    text.charCodeAt(7) !== 45 ||
    text.charCodeAt(10) !== 84 || // T
    text.charCodeAt(13) !== 58 || // :
    text.charCodeAt(16) !== 58 ||
    text.charCodeAt(19) !== 46 || // .
    text.charCodeAt(23) !== 90 // Z
  ) {
    return false;
  }
  const year = digitsAt(text, 0, 4);
  const month = digitsAt(text, 5, 2);
  const day = digitsAt(text, 8, 2);
  const hour = digitsAt(text, 11, 2);
  const minute = digitsAt(text, 14, 2);
  const second = digitsAt(text, 17, 2);
  const millis = digitsAt(text, 20, 3);
  return (
    year >= 0 &&
    month >= 1 &&
    month <= 12 &&
    day >= 1 &&
    day <= daysInMonth(year, month) &&
    hour >= 0 &&
    hour <= 23 &&
    minute >= 0 &&
    minute <= 59 &&
    second >= 0 &&
    second <= 59 &&
    millis >= 0
  );
}

function instantOf(text: string): number | undefined {
  const ms = Date.parse(text);
  if (Number.isNaN(ms)) return undefined;
  return ms;
}

/** The instant the text names, written in nowIso form; the fallback for
 * anything else, numbers included. */
export function timestampOr(value: unknown, fallback: string): string {
  if (typeof value !== "string") return fallback;
  if (isIsoInstant(value)) return value;
  const ms = instantOf(value);
  if (ms === undefined) return fallback;
  const date = new Date(ms);
  // toISOString writes years outside 0000-9999 with a sign and six digits,
  // which is not the stored form; such instants count as unreadable.
  const year = date.getUTCFullYear();
  if (year < 0 || year > 9999) return fallback;
  return date.toISOString();
}

/** A calendar day as YYYY-MM-DD. */
const dayForm = /^\d{4}-\d{2}-\d{2}$/;

function pad(value: number, width: number): string {
  return String(value).padStart(width, "0");
}

/** The day on the local clock as YYYY-MM-DD, for file names; of `now`, or
 * of any other moment given. */
export function todayLocalDate(now: Date = new Date()): string {
  return `${pad(now.getFullYear(), 4)}-${pad(now.getMonth() + 1, 2)}-${pad(now.getDate(), 2)}`;
}

/** Local noon of a YYYY-MM-DD calendar day, or null when the text names no
 * real day: "1990-02-30" would otherwise roll over into March. Noon never
 * falls into a daylight-saving gap. */
export function localNoonOfDay(day: string): Date | null {
  if (!dayForm.test(day)) return null;
  // The date-time form reads years 0000 to 0099 as they stand.
  const noon = new Date(`${day}T12:00:00`);
  return !Number.isNaN(noon.getTime()) && todayLocalDate(noon) === day ? noon : null;
}

const dayFirst = /^(\d{1,2})[./](\d{1,2})[./](\d{4})$/;

/** A day-first date with full stops or slashes ("5.3.1990", "17.05.1980",
 * "05/03/1990") as YYYY-MM-DD, or nothing for any other text. The list
 * import reads its cells by the same rule. No calendar test is made. */
export function dayFirstDate(text: string): string | undefined {
  const parts = dayFirst.exec(text);
  if (!parts) return undefined;
  const [, day, month, year] = parts;
  return `${year}-${month.padStart(2, "0")}-${day.padStart(2, "0")}`;
}

/** A birthday as YYYY-MM-DD: that form is kept as it is, without checking
 * that the day exists; a day-first date gives that day; any other text is
 * read as a time and gives its local calendar date. */
export function normalizeBirthday(value: unknown): string | undefined {
  if (typeof value !== "string") return undefined;
  const text = value.trim();
  if (text === "") return undefined;
  if (dayForm.test(text)) return text;
  // Before the time parser, which reads "05/03/1990" month first.
  const dayFirstDay = dayFirstDate(text);
  if (dayFirstDay !== undefined) return dayFirstDay;
  const ms = instantOf(text);
  if (ms === undefined) return undefined;
  const date = new Date(ms);
  const year = date.getFullYear();
  if (year < 0 || year > 9999) return undefined;
  return todayLocalDate(date);
}
