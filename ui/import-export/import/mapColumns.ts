import { addressColumns, type AddressIndices } from "./addressColumns";
import { aliasKeys, assignColumns } from "./aliasPasses";
import { isFurtherColumn, type FurtherField } from "./furtherColumns";
import { headerKey } from "./headerAliases";
import { kindColumnOf, orderNumberColumns } from "./numberColumns";
import type { AddressColumns, ColumnMapping, ImportField } from "./types";

const allFields: readonly ImportField[] = [...aliasKeys.keys()];
const addressFields: readonly ImportField[] = ["street", "zip", "city", "country"];
const addressFieldSet: ReadonlySet<ImportField> = new Set(addressFields);
/** Fields that further columns may feed, in table order: a second e-mail
 * address or phone number of the row when the first is empty, else into
 * the notes. */
const multiFields: readonly FurtherField[] = ["email", "mobile", "phone"];

function addressHeaders(address: AddressIndices, headers: readonly string[]): AddressColumns {
  const columns: AddressColumns = {};
  for (const [part, column] of Object.entries(address) as [keyof AddressColumns, number][]) columns[part] = headers[column];
  return columns;
}

/** The columns of each address field, in the order of the addresses: the
 * street's formatted column after its street column. */
function addressFieldColumns(addresses: readonly AddressIndices[]): Map<ImportField, number[]> {
  const byField = new Map<ImportField, number[]>();
  const add = (field: ImportField, column: number | undefined) => {
    if (column === undefined) return;
    const list = byField.get(field) ?? [];
    if (!list.includes(column)) list.push(column);
    byField.set(field, list);
  };
  for (const address of addresses) {
    add("street", address.street);
    add("street", address.formatted);
    add("zip", address.zip);
    add("city", address.city);
    add("country", address.country);
  }
  return byField;
}

/** Maps the headers, given in column order, onto import fields. Each field
 * first gets the column that the alias passes find for it; e-mail and phone
 * fields then get every other column of theirs (see isFurtherColumn), and
 * the address fields the columns of every address. A header text feeds at most one field
 * (a phone column with a kind column the phone or the mobile number). */
export function mapColumns(headers: readonly string[]): ColumnMapping {
  const keys = headers.map(headerKey);
  // A repeated header text names one column only.
  const firstOfText = new Map<string, number>();
  headers.forEach((header, i) => {
    if (!firstOfText.has(header)) firstOfText.set(header, i);
  });
  const columns = [...firstOfText.values()].sort((a, b) => a - b);

  const first = assignColumns(keys, columns, allFields);
  const taken = new Set<number>();
  for (const [field, column] of first) if (!addressFieldSet.has(field)) taken.add(column);

  const further = new Map<ImportField, number[]>();
  for (const column of columns) {
    if (taken.has(column)) continue;
    const field = multiFields.find((candidate) => isFurtherColumn(headers[column], keys[column], candidate));
    if (field === undefined) continue;
    const list = further.get(field) ?? [];
    list.push(column);
    further.set(field, list);
    taken.add(column);
  }

  const addresses = addressColumns(keys, columns.filter((column) => !taken.has(column)));
  const byAddress = addressFieldColumns(addresses);

  const fieldColumns = new Map<ImportField, number[]>();
  for (const [field, column] of first) {
    if (addressFieldSet.has(field)) {
      const list = byAddress.get(field);
      if (list !== undefined) fieldColumns.set(field, list);
    } else if (field === "email") {
      fieldColumns.set(field, [column, ...(further.get(field) ?? [])]);
    } else if (field === "phone" || field === "mobile") {
      fieldColumns.set(field, orderNumberColumns(keys, [column, ...(further.get(field) ?? [])], field));
    } else {
      fieldColumns.set(field, [column]);
    }
  }
  for (const field of addressFields) {
    const list = byAddress.get(field);
    if (list !== undefined && !fieldColumns.has(field)) fieldColumns.set(field, list);
  }

  const columnOfKey = new Map<string, number>();
  for (const column of columns) if (!columnOfKey.has(keys[column])) columnOfKey.set(keys[column], column);
  const numberKinds = new Map<string, string>();
  for (const field of ["mobile", "phone"] as const) {
    for (const column of fieldColumns.get(field) ?? []) {
      const kind = kindColumnOf(keys[column], columnOfKey);
      if (kind !== undefined) numberKinds.set(headers[column], headers[kind]);
    }
  }

  const columnHeaders = new Map(
    [...fieldColumns].map(([field, list]) => [field, list.map((column) => headers[column])] as const),
  );
  const firstHeaders = new Map([...columnHeaders].map(([field, list]) => [field, list[0]] as const));
  return Object.assign(firstHeaders, {
    columns: columnHeaders,
    addresses: addresses.map((address) => addressHeaders(address, headers)),
    numberKinds,
  });
}

/** Every header that the mapping reads: the columns of its fields and the
 * columns that name the kinds of numbers. */
export function headersRead(mapping: ColumnMapping): Set<string> {
  const read = new Set<string>();
  for (const list of mapping.columns.values()) for (const header of list) read.add(header);
  for (const header of mapping.numberKinds.values()) read.add(header);
  return read;
}
