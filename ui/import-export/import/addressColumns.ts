import { assignColumns, firstMatch } from "./aliasPasses";
import { qualifierOf, type Qualifier } from "./columnQualifiers";
import type { AddressColumns } from "./types";

const addressFields = ["street", "zip", "city", "country"] as const;

/** An address as column indices. */
export type AddressIndices = { [part in keyof AddressColumns]: number };

/** Google's "Address 1 - Street": the address's number, then its part. */
const numberedAddress = /^address(\d+)(.+)$/;

const qualifierRank: Readonly<Record<Qualifier, number>> = { business: 1, home: 2, other: 3 };
const numberedRank = 4;

interface Group {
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

/** The addresses among the columns, in the order they are tried: a plain
 * one (Straße, PLZ, Ort), then business, private and other ones, then
 * numbered ones in column order. Each has at most one column for each
 * part, chosen like the fields of a whole list. Plain columns beside
 * qualified addresses, without a street of their own, fill the parts those
 * addresses lack; otherwise they feed nothing (in an export with business
 * and private addresses, a column "Ort" is the contact's location). */
export function addressColumns(keys: readonly string[], columns: readonly number[]): AddressIndices[] {
  const keySet = new Set(keys);
  // Numbered addresses are compared by their part alone: "address1city"
  // begins with the street's alias "address".
  const partKeys = [...keys];
  const groups = new Map<string, Group>();
  for (const column of columns) {
    const key = keys[column];
    const numbered = numberedAddress.exec(key);
    const partKey = numbered === null ? key : numbered[2];
    const formatted = numbered !== null && partKey === "formatted";
    if (!formatted && !addressFields.some((field) => firstMatch(partKey, field) !== undefined)) continue;
    if (isFurtherLine(key, keySet)) continue;
    const qualifier = numbered === null ? qualifierOf(key) : undefined;
    const name = numbered !== null ? `#${numbered[1]}` : (qualifier ?? "");
    let group = groups.get(name);
    if (group === undefined) {
      const rank = numbered !== null ? numberedRank : qualifier === undefined ? 0 : qualifierRank[qualifier];
      group = { rank, first: column, columns: [] };
      groups.set(name, group);
    }
    if (formatted) group.formatted ??= column;
    else {
      group.columns.push(column);
      partKeys[column] = partKey;
    }
  }

  const addresses = new Map<string, AddressIndices>();
  for (const [name, group] of groups) {
    const address: AddressIndices = Object.fromEntries(assignColumns(partKeys, group.columns, addressFields));
    if (group.formatted !== undefined) address.formatted = group.formatted;
    addresses.set(name, address);
  }

  const plain = addresses.get("");
  if (plain !== undefined && addresses.size > 1 && plain.street === undefined && plain.formatted === undefined) {
    addresses.delete("");
    for (const address of addresses.values()) {
      for (const part of addressFields) if (address[part] === undefined && plain[part] !== undefined) address[part] = plain[part];
    }
  }

  return [...addresses]
    .map(([name, address]) => ({ address, group: groups.get(name) as Group }))
    .sort((a, b) => a.group.rank - b.group.rank || a.group.first - b.group.first)
    .map(({ address }) => address)
    .filter((address) => Object.keys(address).length > 0);
}
