import { exactOnlyAliases, headerAliases, headerKey, mayFeedByPart } from "./headerAliases";
import type { ImportField } from "./types";

type KeyTest = (key: string, alias: string) => boolean;

// Exact matches everywhere first, then beginnings, then parts: a header that
// is exactly "Tel." must win over "Telefon privat" even though both begin
// with an alias of the same field.
const passTests: readonly KeyTest[] = [
  (key, alias) => key === alias,
  (key, alias) => key.startsWith(alias),
  (key, alias) => key.includes(alias),
];

/** Each field's aliases in their comparison form, fields in table order. */
export const aliasKeys: ReadonlyMap<ImportField, readonly string[]> = new Map(
  headerAliases.map(([field, aliases]) => [field, aliases.map(headerKey)] as const),
);

/** Whether the key matches the field's alias in the pass: 0 exact, 1 by
 * its beginning, 2 by a part. */
function matchesIn(pass: number, key: string, field: ImportField, alias: string): boolean {
  if (pass === 0) return key === alias;
  return !exactOnlyAliases.has(alias) && passTests[pass](key, alias) && mayFeedByPart(key, field);
}

/** The first pass in which the key matches one of the field's aliases, with
 * that alias; nothing when none does. */
export function firstMatch(key: string, field: ImportField): { pass: number; alias: string } | undefined {
  const aliases = aliasKeys.get(field) ?? [];
  for (let pass = 0; pass < passTests.length; pass++) {
    for (const alias of aliases) if (matchesIn(pass, key, field, alias)) return { pass, alias };
  }
  return undefined;
}

/** Gives the fields columns, each column to one field at most: in each pass,
 * field by field in table order, the first alias of the field that some
 * free column matches takes the leftmost such column. `columns` are the
 * indices of `keys` that may be taken, in column order. The result holds
 * the fields in the order they were given a column: those of the exact
 * pass first, then those of beginnings, then those of parts. */
export function assignColumns(
  keys: readonly string[],
  columns: readonly number[],
  fields: readonly ImportField[],
): Map<ImportField, number> {
  const assigned = new Map<ImportField, number>();
  const taken = new Set<number>();
  for (let pass = 0; pass < passTests.length; pass++) {
    for (const field of fields) {
      if (assigned.has(field)) continue;
      for (const alias of aliasKeys.get(field) ?? []) {
        const column = columns.find((i) => !taken.has(i) && matchesIn(pass, keys[i], field, alias));
        if (column === undefined) continue;
        assigned.set(field, column);
        taken.add(column);
        break;
      }
    }
  }
  return assigned;
}
