import { exactOnlyAliases, headerAliases, headerKey } from "./headerAliases";
import type { ColumnMapping, ImportField } from "./types";

type KeyTest = (key: string, alias: string) => boolean;

// Exact matches everywhere first, then beginnings, then parts: a header that
// is exactly "Tel." must win over "Telefon privat" even though both begin
// with an alias of the same field.
const passes: readonly { test: KeyTest; exactOnly: boolean }[] = [
  { test: (key, alias) => key === alias, exactOnly: true },
  { test: (key, alias) => key.startsWith(alias), exactOnly: false },
  { test: (key, alias) => key.includes(alias), exactOnly: false },
];

const aliasKeys: readonly (readonly [ImportField, readonly string[]])[] = headerAliases.map(
  ([field, aliases]) => [field, aliases.map(headerKey)] as const,
);

/** Maps the headers, given in column order, onto import fields. A header
 * text feeds at most one field. */
export function mapColumns(headers: readonly string[]): ColumnMapping {
  const keys = headers.map(headerKey);
  const used = new Set<string>();
  const mapping = new Map<ImportField, string>();

  const leftmostFree = (alias: string, test: KeyTest): number => {
    for (let i = 0; i < keys.length; i++) {
      if (!used.has(headers[i]) && test(keys[i], alias)) return i;
    }
    return -1;
  };

  for (const { test, exactOnly } of passes) {
    for (const [field, aliases] of aliasKeys) {
      if (mapping.has(field)) continue;
      for (const alias of aliases) {
        if (!exactOnly && exactOnlyAliases.has(alias)) continue;
        const column = leftmostFree(alias, test);
        if (column < 0) continue;
        mapping.set(field, headers[column]);
        used.add(headers[column]);
        break;
      }
    }
  }
  return mapping;
}
