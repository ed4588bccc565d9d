import { addressColumns, type AddressIndices } from "./addressColumns";
import { aliasKeys, assignColumns, type ColumnPermit } from "./aliasPasses";
import { areaCodeColumns, isAreaCodeKey } from "./areaCodes";
import { birthdayPartColumns } from "./birthdayParts";
import { isFurtherColumn, type FurtherField } from "./furtherColumns";
import { headerKey } from "./headerAliases";
import { headerForm } from "./headerWords";
import { kindColumnOf, orderNumberColumns } from "./numberColumns";
import { isOtherPersonDetail } from "./otherPersonColumns";
import type { AddressColumns, ColumnMapping, ImportField } from "./types";

const allFields: readonly ImportField[] = [...aliasKeys.keys()];
const addressFields: readonly ImportField[] = ["street", "zip", "city", "country"];
const addressFieldSet: ReadonlySet<ImportField> = new Set(addressFields);
/** Fields that further columns may feed, in table order: a second e-mail
 * address or phone number of the row when the first is empty, else into
 * the notes. */
const multiFields: readonly FurtherField[] = ["email", "mobile", "phone"];

/** Whether the column of the header is refused for the field, because its
 * values cannot be the field's. */
export type ColumnRefusal = (header: string, field: ImportField) => boolean;

function addressHeaders(address: AddressIndices, headers: readonly string[]): AddressColumns {
  const columns: AddressColumns = {};
  for (const [part, column] of Object.entries(address) as [keyof AddressColumns, number][]) columns[part] = headers[column];
  return columns;
}

/** The columns of each address field, in the order of the addresses: the
 * street's house number and formatted column after its street column, a
 * column of postcode and city under both. */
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
    add("street", address.houseNumber);
    add("street", address.formatted);
    add("zip", address.zip);
    add("zip", address.place);
    add("city", address.city);
    add("city", address.place);
    add("country", address.country);
  }
  return byField;
}

/** A web mail's export ("First", "Last", "Email") names its phone columns
 * by their kind alone: "Home", "Work", "Other". */
function withNumberNames(headers: readonly string[], keys: readonly string[]): readonly string[] {
  const keySet = new Set(keys);
  if (!(keySet.has("first") && keySet.has("last") && keySet.has("email"))) return headers;
  const kindOnly = new Set(["home", "work", "other"]);
  return headers.map((header, i) => (kindOnly.has(keys[i]) ? `${header} Phone` : header));
}

/** Maps the headers, given in column order, onto import fields. Each field
 * first gets the column that the alias passes find for it; e-mail and phone
 * fields then get every other column of theirs (see isFurtherColumn), and
 * the address fields the columns of every address. A header text feeds at
 * most one field (a phone column with a kind column the phone or the
 * mobile number, a column of postcode and city both). Columns refused for a
 * field are passed over for it. */
export function mapColumns(headers: readonly string[], refuses?: ColumnRefusal): ColumnMapping {
  const texts = withNumberNames(headers, headers.map(headerKey));
  const forms = texts.map(headerForm);
  const keys = forms.map((form) => form.key);
  const permit: ColumnPermit = (column, field) => refuses?.(headers[column], field) !== true;
  // A repeated header text names one column only.
  const firstOfText = new Map<string, number>();
  headers.forEach((header, i) => {
    if (!firstOfText.has(header)) firstOfText.set(header, i);
  });
  const columns = [...firstOfText.values()].sort((a, b) => a - b);

  const birthdayParts = birthdayPartColumns(keys, columns);
  const partColumns = new Set(Object.values(birthdayParts ?? {}));
  const areaColumns = new Set(columns.filter((column) => isAreaCodeKey(keys[column])));
  const free = columns.filter((column) => !partColumns.has(column) && !areaColumns.has(column));

  const first = assignColumns(forms, free, allFields, permit);
  const taken = new Set<number>();
  for (const [field, column] of first) if (!addressFieldSet.has(field)) taken.add(column);

  const further = new Map<ImportField, number[]>();
  for (const column of free) {
    if (taken.has(column)) continue;
    const field = multiFields.find((candidate) => isFurtherColumn(texts[column], forms[column], candidate) && permit(column, candidate));
    if (field === undefined) continue;
    const list = further.get(field) ?? [];
    list.push(column);
    further.set(field, list);
    taken.add(column);
  }

  const addresses = addressColumns(forms, free.filter((column) => !taken.has(column)), permit);
  const byAddress = addressFieldColumns(addresses);
  const otherPerson = free.filter((column) => !taken.has(column) && isOtherPersonDetail(forms[column]));

  const fieldColumns = new Map<ImportField, number[]>();
  for (const [field, column] of first) {
    if (addressFieldSet.has(field)) {
      const list = byAddress.get(field);
      if (list !== undefined) fieldColumns.set(field, list);
    } else if (field === "email") {
      fieldColumns.set(field, [column, ...(further.get(field) ?? [])]);
    } else if (field === "phone" || field === "mobile") {
      fieldColumns.set(field, orderNumberColumns(forms, [column, ...(further.get(field) ?? [])], field));
    } else {
      fieldColumns.set(field, [column]);
    }
  }
  for (const field of addressFields) {
    const list = byAddress.get(field);
    if (list !== undefined && !fieldColumns.has(field)) fieldColumns.set(field, list);
  }
  if (birthdayParts !== undefined) {
    const dated = fieldColumns.get("birthday") ?? [];
    const parts = [birthdayParts.year, birthdayParts.month, birthdayParts.day].filter((column) => column !== undefined);
    fieldColumns.set("birthday", [...dated, ...parts]);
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
  const numberColumns = [...(fieldColumns.get("mobile") ?? []), ...(fieldColumns.get("phone") ?? [])];
  const areaCodes = new Map<string, string>();
  for (const [number, area] of areaCodeColumns(forms, [...areaColumns], numberColumns)) areaCodes.set(headers[number], headers[area]);

  const columnHeaders = new Map(
    [...fieldColumns].map(([field, list]) => [field, list.map((column) => headers[column])] as const),
  );
  const firstHeaders = new Map([...columnHeaders].map(([field, list]) => [field, list[0]] as const));
  const partHeaders =
    birthdayParts === undefined
      ? undefined
      : Object.fromEntries(Object.entries(birthdayParts).map(([part, column]) => [part, headers[column]]));
  return Object.assign(firstHeaders, {
    columns: columnHeaders,
    addresses: addresses.map((address) => addressHeaders(address, headers)),
    otherPersonColumns: otherPerson.map((column) => headers[column]),
    numberKinds,
    areaCodes,
    ...(partHeaders === undefined ? {} : { birthdayParts: partHeaders }),
  });
}

/** Every header that the mapping reads: the columns of its fields and of
 * another person, and the columns that name the kinds of numbers or hold
 * their area codes. */
export function headersRead(mapping: ColumnMapping): Set<string> {
  const read = new Set<string>(mapping.otherPersonColumns);
  for (const list of mapping.columns.values()) for (const header of list) read.add(header);
  for (const header of mapping.numberKinds.values()) read.add(header);
  for (const header of mapping.areaCodes.values()) read.add(header);
  return read;
}

/** The headers that the report counts as taken: those the mapping reads,
 * but for the columns whose every value in the drafts' rows was passed
 * over (a whole name beside first and last names it does not match). */
export function headersTaken(mapping: ColumnMapping, passedOver: ReadonlySet<string>): Set<string> {
  const taken = headersRead(mapping);
  for (const header of passedOver) taken.delete(header);
  return taken;
}
