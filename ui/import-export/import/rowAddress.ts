import { cellValues, oneLine } from "./cellValues";
import type { AddressColumns, RowRecord } from "./types";

export interface Address {
  street?: string;
  zip?: string;
  city?: string;
  country?: string;
}

export interface RowAddress {
  /** The parts of the row's first address that has a street, postcode or
   * city; without such an address, the first country. */
  address: Readonly<Address>;
  /** The row's other addresses with a street, postcode or city, as note
   * texts. */
  further: readonly string[];
}

function setPart(address: Address, part: keyof Address, value: string | undefined): void {
  if (value !== undefined) address[part] = value;
}

/** Postcode and city of one cell ("21999 Hamburg", "D-21999 Hamburg"); a
 * cell without a postcode in front is the city alone. */
export function splitPlace(value: string | undefined): { zip?: string; city?: string } {
  if (value === undefined) return {};
  const parts = /^((?:[A-Z]{1,3}-)?\d{4,5})(?:[\s,]+(.*))?$/.exec(value);
  if (parts === null) return { city: value };
  const city = parts[2]?.trim();
  return city === undefined || city === "" ? { zip: parts[1] } : { zip: parts[1], city };
}

/** The street with its house number behind it, unless it ends in it
 * already ("Hauptstraße" and "5a" → "Hauptstraße 5a"). */
function withHouseNumber(street: string, number: string | undefined): string {
  if (number === undefined || street.toLowerCase().split(/\s+/).pop() === number.toLowerCase()) return street;
  return `${street} ${number}`;
}

/** The addresses of one set of columns in the row: one, or several when
 * its cells hold several values, taken in the same place in each cell. The
 * formatted address stands in for an empty street, its lines as one, and
 * a cell of postcode and city for empty postcode and city cells. */
function addressesIn(row: RowRecord, columns: AddressColumns): Address[] {
  const numbers = cellValues(row, columns.houseNumber);
  const streets = cellValues(row, columns.street).map((street, i) => withHouseNumber(street, numbers[i]));
  const formatted = cellValues(row, columns.formatted);
  const zips = cellValues(row, columns.zip);
  const cities = cellValues(row, columns.city);
  const countries = cellValues(row, columns.country);
  const places = cellValues(row, columns.place).map(splitPlace);
  const count = Math.max(streets.length, formatted.length, zips.length, cities.length, countries.length, places.length);
  const addresses: Address[] = [];
  for (let i = 0; i < count; i++) {
    const address: Address = {};
    setPart(address, "street", streets[i] ?? (formatted[i] === undefined ? undefined : oneLine(formatted[i])));
    setPart(address, "zip", zips[i] ?? places[i]?.zip);
    setPart(address, "city", cities[i] ?? places[i]?.city);
    setPart(address, "country", countries[i]);
    addresses.push(address);
  }
  return addresses;
}

/** "Hauptstraße 5, 50667 Köln, Deutschland" */
export function addressText(address: Address): string {
  const place = [address.zip, address.city].filter((part) => part !== undefined).join(" ");
  return [address.street === undefined ? "" : oneLine(address.street), place, address.country ?? ""]
    .filter((part) => part !== "")
    .join(", ");
}

const isLocated = (address: Address) =>
  address.street !== undefined || address.zip !== undefined || address.city !== undefined;

const noAddress: RowAddress = { address: {}, further: [] };

/** The row's address, its parts all from one address, never mixed from two. */
export function rowAddress(row: RowRecord, addresses: readonly AddressColumns[]): RowAddress {
  if (addresses.length === 0) return noAddress;
  const all = addresses.length === 1 ? addressesIn(row, addresses[0]) : addresses.flatMap((columns) => addressesIn(row, columns));
  const located = all.filter(isLocated);
  const address = located[0] ?? all.find((candidate) => candidate.country !== undefined) ?? {};
  const further: string[] = [];
  if (located.length < 2) return { address, further };
  const seen = new Set([addressText(address).toLowerCase()]);
  for (const other of located.slice(1)) {
    const text = addressText(other);
    if (seen.has(text.toLowerCase())) continue;
    seen.add(text.toLowerCase());
    further.push(text);
  }
  return { address, further };
}
