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

type Fits = (value: string) => boolean;

/** The distinct tests of `valueFits`, each with the fields it judges. */
const fitTests: readonly [Fits, readonly ImportField[]][] = (() => {
  const fields = new Map<Fits, ImportField[]>();
  for (const [field, fits] of Object.entries(valueFits) as [ImportField, Fits][]) {
    const list = fields.get(fits);
    if (list === undefined) fields.set(fits, [field]);
    else list.push(field);
  }
  return [...fields];
})();

/** What the values of a table's columns are, learnt row by row: whether a
 * column holds any value, and, for each field whose values must be of a
 * kind, whether it holds values none of which can be the field's. A long
 * list is so judged as it is read, without its rows kept. */
export class ColumnValues {
  /** Per column: whether it holds a value, and per test of `fitTests`
   * whether one of its values passes it. */
  private readonly columns = new Map<string, { valued: boolean; fits: boolean[] }>();

  constructor(readonly headers: readonly string[]) {
    for (const header of headers) this.columns.set(header, { valued: false, fits: fitTests.map(() => false) });
  }

  add(row: RowRecord): void {
    for (const [header, text] of row) {
      if (text === "") continue;
      const column = this.columns.get(header);
      const value = text.trim();
      if (column === undefined || value === "") continue;
      column.valued = true;
      const { fits } = column;
      for (let test = 0; test < fits.length; test++) if (!fits[test] && fitTests[test][0](value)) fits[test] = true;
    }
  }

  /** The column holds a value in some row. */
  holdsValues(header: string): boolean {
    return this.columns.get(header)?.valued === true;
  }

  /** The column holds values and none of them can be the field's. */
  refuses(header: string, field: ImportField): boolean {
    const column = this.columns.get(header);
    const test = fitTests.findIndex(([, fields]) => fields.includes(field));
    return column !== undefined && test !== -1 && column.valued && !column.fits[test];
  }
}

/** The mapping of the table's columns by their headers and what the column
 * values said: a column whose values plainly cannot be its field's is
 * refused for it, so that the field's next candidate column feeds it. */
export function mapJudgedColumns(values: ColumnValues): ColumnMapping {
  return mapColumns(values.headers, (header, field) => values.refuses(header, field));
}

/** The mapping of the rows' columns (the first row names them all), judged
 * by their values. */
export function mapRowColumns(rows: readonly RowRecord[]): ColumnMapping {
  const values = new ColumnValues(rows.length > 0 ? [...rows[0].keys()] : []);
  for (const row of rows) values.add(row);
  return mapJudgedColumns(values);
}
