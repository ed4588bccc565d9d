import { mapColumns } from "./mapColumns";
import type { ColumnMapping, ImportField, RowRecord } from "./types";

const hasLetter = (value: string) => /\p{L}/u.test(value);
const isDate = (value: string) => /^\d{1,2}[./]\d{1,2}[./]\d{2,4}$/.test(value) || /^\d{4}-\d{2}-\d{2}/.test(value);
/** An e-mail address, a chat handle written as one, or a web address. */
const isOnlineAddress = (value: string) => /^[^\s@<>]+@[^\s@<>]+\.[^\s@<>]+$/.test(value) || /^(?:https?:\/\/|www\.)\S+$/i.test(value);
const isPlace = (value: string) => !isOnlineAddress(value);
const isName = (value: string) => hasLetter(value) && !isOnlineAddress(value);

/** What a value of the field must be at the least: a city or a name holds
 * letters, a phone number is no date, an e-mail address holds an "@", and
 * no name, company or part of an address is an e-mail or web address. */
const valueFits: Partial<Readonly<Record<ImportField, (value: string) => boolean>>> = {
  firstName: isName,
  lastName: isName,
  fullName: isName,
  company: isPlace,
  street: isPlace,
  zip: isPlace,
  city: isName,
  country: isPlace,
  phone: (value) => !isDate(value),
  mobile: (value) => !isDate(value),
  email: (value) => value.includes("@"),
};

/** The first row that holds a value in the column, -1 when none does. */
function firstFilledRow(rows: readonly RowRecord[], header: string): number {
  return rows.findIndex((row) => (row.get(header)?.trim() ?? "") !== "");
}

/** Whether the column, whose first value stands in row `from`, holds only
 * values that cannot be the field's. */
function holdsOnlyMisfits(rows: readonly RowRecord[], from: number, header: string, fits: (value: string) => boolean): boolean {
  for (let i = from; i < rows.length; i++) {
    const value = rows[i].get(header)?.trim();
    if (value !== undefined && value !== "" && fits(value)) return false;
  }
  return true;
}

/** The mapping of the rows' columns (the first row names them all). A
 * column whose values plainly cannot be its field's is refused for it, so
 * that the field's next candidate column feeds it; each column is judged
 * once for a field, and only when it would feed it. An empty column is
 * sought out once, and refused for no field. */
export function mapRowColumns(rows: readonly RowRecord[]): ColumnMapping {
  const headers = rows.length > 0 ? [...rows[0].keys()] : [];
  const firstFilled = new Map<string, number>();
  const judged = new Map<string, boolean>();
  return mapColumns(headers, (header, field) => {
    const fits = valueFits[field];
    if (fits === undefined) return false;
    let from = firstFilled.get(header);
    if (from === undefined) {
      from = firstFilledRow(rows, header);
      firstFilled.set(header, from);
    }
    if (from === -1) return false;
    const id = `${field}\u0000${header}`;
    let misfit = judged.get(id);
    if (misfit === undefined) {
      misfit = holdsOnlyMisfits(rows, from, header, fits);
      judged.set(id, misfit);
    }
    return misfit;
  });
}
