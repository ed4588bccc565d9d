import { assignColumns, firstMatch, isPlaceColumn, type ColumnPermit } from "./aliasPasses";
import { isQualifierWord, qualifierOf, type Qualifier } from "./columnQualifiers";
import { headerForm, type HeaderForm } from "./headerWords";
import type { AddressColumns } from "./types";

const addressFields = ["street", "zip", "city", "country"] as const;

/** An address as column indices. */
export type AddressIndices = { [part in keyof AddressColumns]: number };

/** Google's "Address 1 - Street": the address's number, then its part. */
const numberedAddress = /^address(\d+)(.+)$/;

const qualifierRank: Readonly<Record<Qualifier, number>> = { business: 1, home: 2, other: 3 };
const numberedRank = 4;

interface Group {
  /** The qualifier the group's headers share, "" for plain ones, "#<n>"
   * for numbered ones. */
  name: string;
  rank: number;
  first: number;
  columns: number[];
  formatted?: number;
}

/** A further line of an address that has a column of the same header
 * without the number ("Straße geschäftlich 2", "Business Street 3"). */
function isFurtherLine(key: string, keys: ReadonlySet<string>): boolean {
  const numbered = /^(.*\D)\d+$/.exec(key);
  return numbered !== null && keys.has(numbered[1]);
}

/** A house number's own column: "Hausnummer", "Hausnr. privat", "House
 * Number"; a bare "Nr." or "No." only right beside the street. */
const houseNumberKeys: ReadonlySet<string> = new Set([
  "hausnummer", "hausnr", "hnr", "housenumber", "housenr", "streetnumber", "strassennummer", "straßennummer",
]);
const bareNumberKeys: ReadonlySet<string> = new Set(["nr", "no", "nummer", "number"]);

function houseNumberColumn(forms: readonly HeaderForm[], columns: readonly number[], street: number, group: string): number | undefined {
  const own = columns.find((column) => {
    const form = forms[column];
    const rest = form.words.filter((word) => !isQualifierWord(word)).join("");
    return houseNumberKeys.has(rest) && (qualifierOf(form.key) ?? "") === group;
  });
  if (own !== undefined) return own;
  return columns.includes(street + 1) && bareNumberKeys.has(forms[street + 1].key) ? street + 1 : undefined;
}

/** The addresses among the columns, in the order they are tried: a plain
 * one (Straße, PLZ, Ort), then business, private and other ones, then
 * numbered ones in column order. Each has at most one column for each
 * part, chosen like the fields of a whole list. When some address has a
 * street column, the columns of addresses without one fill only the parts
 * that the addresses with a street lack, the plain ones first, and feed
 * nothing else: in an export with business and private addresses, a
 * column "Ort" is the contact's location, and "Straße, Ort geschäftlich"
 * is one address. */
export function addressColumns(forms: readonly HeaderForm[], columns: readonly number[], permit?: ColumnPermit): AddressIndices[] {
  const keySet = new Set(forms.map((form) => form.key));
  // Numbered addresses are compared by their part alone: "address1city"
  // begins with the street's alias "address".
  const partForms = [...forms];
  const groups = new Map<string, Group>();
  for (const column of columns) {
    const { key } = forms[column];
    const numbered = numberedAddress.exec(key);
    const partForm = numbered === null ? forms[column] : headerForm(numbered[2]);
    const formatted = numbered !== null && partForm.key === "formatted";
    if (!formatted && !addressFields.some((field) => firstMatch(partForm, field) !== undefined)) continue;
    if (isFurtherLine(key, keySet)) continue;
    const qualifier = numbered === null ? qualifierOf(key) : undefined;
    const name = numbered !== null ? `#${numbered[1]}` : (qualifier ?? "");
    let group = groups.get(name);
    if (group === undefined) {
      const rank = numbered !== null ? numberedRank : qualifier === undefined ? 0 : qualifierRank[qualifier];
      group = { name, rank, first: column, columns: [] };
      groups.set(name, group);
    }
    if (formatted) group.formatted ??= column;
    else {
      group.columns.push(column);
      partForms[column] = partForm;
    }
  }

  const ranked = [...groups.values()].sort((a, b) => a.rank - b.rank || a.first - b.first);
  const addresses = ranked.map((group) => {
    const address: AddressIndices = Object.fromEntries(assignColumns(partForms, group.columns, addressFields, permit));
    if (group.formatted !== undefined) address.formatted = group.formatted;
    if (address.street !== undefined) {
      const houseNumber = houseNumberColumn(forms, columns, address.street, group.name);
      if (houseNumber !== undefined) address.houseNumber = houseNumber;
    }
    for (const part of ["zip", "city"] as const) {
      const column = address[part];
      if (column === undefined || !isPlaceColumn(partForms[column])) continue;
      address.place = column;
      delete address[part];
    }
    return address;
  });
  const withStreet = addresses.filter((address) => address.street !== undefined || address.formatted !== undefined);
  const lendable = [...addressFields, "place"] as const;
  if (withStreet.length === 0) return addresses.filter((address) => Object.keys(address).length > 0);
  for (const lender of addresses) {
    if (withStreet.includes(lender)) continue;
    for (const address of withStreet) {
      for (const part of lendable) if (address[part] === undefined && lender[part] !== undefined) address[part] = lender[part];
    }
  }
  return withStreet;
}
