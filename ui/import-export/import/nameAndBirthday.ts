import { dayFirstDate } from "../../model";
import type { NameOrder } from "./nameHeaders";

// Base letters only: "Jose" equals "José" and "anna" equals "Anna".
const baseLetters = new Intl.Collator(undefined, { sensitivity: "base" });

/** Whether two names are the same but for letter case and accents. */
export const sameName = (a: string, b: string): boolean => baseLetters.compare(a, b) === 0;

/** The last word is the last name; the words before it are the first name. */
export function splitFullName(text: string): { firstName: string; lastName: string } {
  const words = text.split(/\s+/).filter((word) => word !== "");
  if (words.length === 0) return { firstName: "", lastName: "" };
  if (words.length === 1) return { firstName: words[0], lastName: "" };
  return { firstName: words.slice(0, -1).join(" "), lastName: words[words.length - 1] };
}

/** What may follow a name after a comma without being the first name:
 * "Smith, Jr.", "Anna Berg, Dipl.-Ing.", "Jan Ruf, MdB". */
const nameSuffix = /^(?:jr|jun|junior|sr|sen|senior|ii|iii|iv|phd|md|mba|msc|bsc|ma|ba|esq|mdb|mdl|\p{L}{2,}\.[\p{L}.-]*|(?:\p{L}\.){2,})\.?$/iu;

/** Particles that belong to the last name ahead of it: "von der Heide Anna". */
const particles: ReadonlySet<string> = new Set(["von", "vom", "van", "de", "der", "den", "zu", "zum", "zur", "ten", "ter", "di", "da", "du", "le", "la"]);

const words = (text: string) => text.split(/\s+/).filter((word) => word !== "");

/** A whole name as lists write it: "Berg, Anna" (one comma) is last name
 * and first name, "Anna Berg, Jr." a name with its suffix, and otherwise
 * the words split as `splitFullName` does; under a header that puts the
 * last name first ("Name, Vorname") the leading word, with its particles,
 * is the last name even without a comma. */
export function splitListedName(text: string, order: NameOrder = "firstLast"): { firstName: string; lastName: string } {
  const parts = text.split(",");
  if (parts.length === 2) {
    const [before, after] = parts.map((part) => words(part).join(" "));
    if (before !== "" && after !== "") {
      if (!nameSuffix.test(after) || words(before).length < 2) return { firstName: after, lastName: before };
      const { firstName, lastName } = splitFullName(before);
      return { firstName, lastName: `${lastName}, ${after}` };
    }
    if (before !== "") return { firstName: "", lastName: before };
    if (after !== "") return { firstName: after, lastName: "" };
  }
  if (order === "lastFirst") {
    const all = words(text);
    let cut = 0;
    while (cut < all.length - 2 && particles.has(all[cut].toLowerCase())) cut++;
    if (all.length >= 2) return { firstName: all.slice(cut + 1).join(" "), lastName: all.slice(0, cut + 1).join(" ") };
  }
  return splitFullName(text);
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
