import { cellValue } from "./cellValues";
import { parseBirthdayCell } from "./nameAndBirthday";
import type { BirthdayPartColumns, RowRecord } from "./types";

const partPatterns = {
  year: /^(?:birth|geburts|geb)(?:year|jahr)$/,
  month: /^(?:birth|geburts|geb)(?:month|monat)$/,
  day: /^(?:birth|geburts|geb)(?:day|tag)$/,
} as const;

type Part = keyof typeof partPatterns;

/** The year, month and day columns of a birthday written in parts ("Birth
 * Year", "Birth Month", "Birth Day"; "Geburtsjahr", "Geburtsmonat",
 * "Geburtstag"), the first of each; nothing unless there are a month and a
 * day column, as a day column alone is an ordinary birthday column. */
export function birthdayPartColumns(keys: readonly string[], columns: readonly number[]): Partial<Record<Part, number>> | undefined {
  const found: Partial<Record<Part, number>> = {};
  for (const column of columns) {
    for (const part of Object.keys(partPatterns) as Part[]) {
      if (found[part] === undefined && partPatterns[part].test(keys[column])) found[part] = column;
    }
  }
  return found.month !== undefined && found.day !== undefined ? found : undefined;
}

const monthNames: ReadonlyMap<string, number> = new Map([
  ["jan", 1], ["feb", 2], ["mär", 3], ["mar", 3], ["mae", 3], ["apr", 4], ["mai", 5], ["may", 5], ["jun", 6],
  ["jul", 7], ["aug", 8], ["sep", 9], ["okt", 10], ["oct", 10], ["nov", 11], ["dez", 12], ["dec", 12],
]);

function numberIn(text: string | undefined, low: number, high: number): number | undefined {
  const digits = /^(\d{1,2})\.?$/.exec(text ?? "");
  if (digits === null) return undefined;
  const value = Number(digits[1]);
  return value >= low && value <= high ? value : undefined;
}

function monthOf(text: string | undefined): number | undefined {
  if (text === undefined) return undefined;
  return numberIn(text, 1, 12) ?? monthNames.get(text.toLowerCase().slice(0, 3));
}

const twoDigits = (value: number) => String(value).padStart(2, "0");

/** The birthday of a row's parts: YYYY-MM-DD from a year of four digits, a
 * month (a number or a name) and a day; without the year, the day and
 * month as a note text ("15.03."). Nothing when a part is missing or out
 * of range. */
export function birthdayFromParts(year: string | undefined, month: string | undefined, day: string | undefined): { date?: string; note?: string } {
  const monthValue = monthOf(month);
  const dayValue = numberIn(day, 1, 31);
  if (monthValue === undefined || dayValue === undefined) return {};
  if (year !== undefined && /^\d{4}$/.test(year)) return { date: `${year}-${twoDigits(monthValue)}-${twoDigits(dayValue)}` };
  if (year !== undefined) return {};
  return { note: `${twoDigits(dayValue)}.${twoDigits(monthValue)}.` };
}

/** A day and month without a year, as phones and lists write it: "--06-24"
 * and "--0624" (a vCard's form), "0000-06-24" and "1604-06-24" (a year that
 * stands for none), "24.06.", "24.6.", "24. Juni", and "24/06" or "06/24"
 * (the day first unless only the month can come first). Nothing for any
 * other text or a day or month out of range. */
const vCardDay = /^--(\d{2})-?(\d{2})$/;
const noYearIso = /^(?:0000|1604)-(\d{2})-(\d{2})(?:$|[T\s])/;
const dottedDay = /^(\d{1,2})\.\s*(\d{1,2})\.?$/;
const namedMonth = /^(\d{1,2})\.?\s*(\p{L}{3,})\.?$/u;
const slashedDay = /^(\d{1,2})\/(\d{1,2})$/;
const yearDigits = /\d{4}/;

function yearlessBirthday(text: string): string | undefined {
  let day: string | undefined;
  let month: string | undefined;
  const numbered = vCardDay.exec(text) ?? noYearIso.exec(text);
  const dotted = numbered === null ? (dottedDay.exec(text) ?? namedMonth.exec(text)) : null;
  const slashed = numbered === null && dotted === null ? slashedDay.exec(text) : null;
  if (numbered !== null) [, month, day] = numbered;
  else if (dotted !== null) [, day, month] = dotted;
  else if (slashed !== null) {
    const monthFirst = Number(slashed[2]) > 12;
    day = monthFirst ? slashed[2] : slashed[1];
    month = monthFirst ? slashed[1] : slashed[2];
  } else return undefined;
  return birthdayFromParts(undefined, month, day).note;
}

/** The birthday of one cell: a date, or a day and month without a year as
 * a note text ("24.06."); neither when the cell holds no birthday. */
export function birthdayOfCell(text: string | undefined): { date?: string; note?: string } {
  if (text === undefined) return {};
  // Only a text without four digits in a row can lack the year, but for the
  // forms that write one that stands for none or none at all ("--0624").
  const yearless = !yearDigits.test(text) || text.startsWith("--") || noYearIso.test(text);
  const note = yearless ? yearlessBirthday(text) : undefined;
  if (note !== undefined) return { note };
  const date = parseBirthdayCell(text);
  return date === undefined ? {} : { date };
}

/** The row's birthday: from the birthday column, else from the columns of
 * a birthday in parts (or a whole date in their day column); a day and
 * month without a year as a note text. `readFrom` names the columns it
 * came from. */
export function rowBirthday(
  row: RowRecord,
  header: string | undefined,
  parts: BirthdayPartColumns | undefined,
): { date?: string; note?: string; readFrom: readonly string[] } {
  const fromCell = birthdayOfCell(cellValue(row, header));
  if (header !== undefined && (fromCell.date ?? fromCell.note) !== undefined) return { date: fromCell.date, note: fromCell.note, readFrom: [header] };
  if (parts === undefined) return noBirthday;
  const year = cellValue(row, parts.year);
  const day = cellValue(row, parts.day);
  const fromParts = birthdayFromParts(year, cellValue(row, parts.month), day);
  if ((fromParts.date ?? fromParts.note) !== undefined) {
    const readFrom = [parts.year, parts.month, parts.day].filter((part): part is string => cellValue(row, part) !== undefined);
    return { date: fromParts.date, note: fromParts.note, readFrom };
  }
  // A whole date in the day column ("Geburtstag") is a birthday as well.
  const whole = birthdayOfCell(day);
  if ((whole.date ?? whole.note) === undefined || parts.day === undefined) return noBirthday;
  return { date: whole.date, note: whole.note, readFrom: [parts.day] };
}

const noBirthday = { readFrom: [] };
