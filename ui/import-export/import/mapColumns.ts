import { exactOnlyAliases, headerAliases, headerKey, mayFeedByPart } from "./headerAliases";
import type { ColumnMapping, ImportField } from "./types";

type KeyTest = (key: string, alias: string) => boolean;

// Exact matches everywhere first, then beginnings, then parts: a header that
// is exactly "Tel." must win over "Telefon privat" even though both begin
// with an alias of the same field.
const passes: readonly { test: KeyTest; exact: boolean }[] = [
  { test: (key, alias) => key === alias, exact: true },
  { test: (key, alias) => key.startsWith(alias), exact: false },
  { test: (key, alias) => key.includes(alias), exact: false },
];

const aliasKeys: ReadonlyMap<ImportField, readonly string[]> = new Map(
  headerAliases.map(([field, aliases]) => [field, aliases.map(headerKey)] as const),
);

const streetAddressFields = ["zip", "city", "country"] as const;

/** Moves the postcode, city and country to the columns of the street's own
 * address, when the street's header names one and the list has them: with
 * "Straße geschäftlich" as the street, "Ort geschäftlich" is the city and
 * not a column "Ort" beside it (in an Outlook export, the contact's
 * location). A field moves only to a column no other field takes. */
function followStreet(
  mapping: Map<ImportField, string>,
  headers: readonly string[],
  keys: readonly string[],
  used: Set<string>,
  streetAlias: string | undefined,
): void {
  const street = mapping.get("street");
  if (street === undefined || streetAlias === undefined) return;
  const streetKey = headerKey(street);
  const at = streetKey.indexOf(streetAlias);
  const before = streetKey.slice(0, at);
  const after = streetKey.slice(at + streetAlias.length);
  if (before === "" && after === "") return;
  for (const field of streetAddressFields) {
    for (const alias of aliasKeys.get(field) ?? []) {
      const column = keys.indexOf(before + alias + after);
      if (column < 0) continue;
      const header = headers[column];
      const current = mapping.get(field);
      if (header !== current && !used.has(header)) {
        if (current !== undefined) used.delete(current);
        mapping.set(field, header);
        used.add(header);
      }
      break;
    }
  }
}

/** Maps the headers, given in column order, onto import fields. A header
 * text feeds at most one field. */
export function mapColumns(headers: readonly string[]): ColumnMapping {
  const keys = headers.map(headerKey);
  const used = new Set<string>();
  const mapping = new Map<ImportField, string>();
  let streetAlias: string | undefined;

  const leftmostFree = (field: ImportField, alias: string, test: KeyTest, exact: boolean): number => {
    for (let i = 0; i < keys.length; i++) {
      if (!used.has(headers[i]) && test(keys[i], alias) && (exact || mayFeedByPart(keys[i], field))) return i;
    }
    return -1;
  };

  for (const { test, exact } of passes) {
    for (const [field, aliases] of aliasKeys) {
      if (mapping.has(field)) continue;
      for (const alias of aliases) {
        if (!exact && exactOnlyAliases.has(alias)) continue;
        const column = leftmostFree(field, alias, test, exact);
        if (column < 0) continue;
        mapping.set(field, headers[column]);
        used.add(headers[column]);
        if (field === "street") streetAlias = alias;
        break;
      }
    }
  }
  followStreet(mapping, headers, keys, used, streetAlias);
  return mapping;
}
