import { aliasKeys, firstMatch } from "./aliasPasses";
import { exactOnlyAliases } from "./headerAliases";
import { isKnownWord, type HeaderForm } from "./headerWords";
import type { ImportField } from "./types";

/** The fields that further columns may feed. */
export type FurtherField = "email" | "mobile" | "phone";

/** The header's words in lower case: its runs of letters and digits. */
function headerWords(header: string): string[] {
  return header
    .toLowerCase()
    .split(/[^\p{L}\p{N}]+/u)
    .filter((word) => word !== "");
}

/** Whether the alias stands in the words as whole words, or inside a word
 * beside a known part of it ("Haupttelefon", "Telefonnummer", "Email2"),
 * with every other word a known one. A number column may carry any words
 * after an alias that begins it ("Telefon für Hörbehinderte", "Telefon
 * Ausland"); an e-mail column may not, as headers that begin with "Mail"
 * are often about mailings ("Mail-Verteiler"). */
function aliasStandsAlone(words: readonly string[], alias: string, field: FurtherField): boolean {
  const starts: number[] = [];
  let length = 0;
  for (const word of words) {
    starts.push(length);
    length += word.length;
  }
  const wordAt = (offset: number) => {
    let index = 0;
    while (index + 1 < starts.length && starts[index + 1] <= offset) index++;
    return index;
  };
  const joined = words.join("");
  for (let from = joined.indexOf(alias); from !== -1; from = joined.indexOf(alias, from + 1)) {
    const to = from + alias.length;
    const first = wordAt(from);
    const last = wordAt(to - 1);
    const head = joined.slice(starts[first], from);
    const tail = joined.slice(to, starts[last] + words[last].length);
    // An alias that matches exactly only stands as a word of its own.
    if (exactOnlyAliases.has(alias) && (head !== "" || tail !== "")) continue;
    if ((head !== "" && !isKnownWord(head, field)) || (tail !== "" && !isKnownWord(tail, field))) continue;
    if (field !== "email" && from === 0) return true;
    const others = [...words.slice(0, first), ...words.slice(last + 1)];
    if (others.every((word) => isKnownWord(word, field))) return true;
  }
  return false;
}

/** Whether a column that the first pass left over is another column of
 * the field: one whose header is an alias of the field, or names it among
 * words that only tell which of the person's addresses or numbers it is
 * ("E-Mail 2: Adresse", "Telefon (privat)", "Weiteres Telefon", "Phone 2 -
 * Value", "Home Phone"). A header that merely holds the alias names some
 * other thing ("Newsletter per Mail", "Letztes Telefonat"). */
export function isFurtherColumn(header: string, form: HeaderForm, field: FurtherField): boolean {
  const match = firstMatch(form, field);
  if (match === undefined) return false;
  if (match.pass === 0) return true;
  const words = headerWords(header);
  const aliases: readonly string[] = aliasKeys.get(field as ImportField) ?? [];
  return aliases.some((alias) => aliasStandsAlone(words, alias, field));
}
