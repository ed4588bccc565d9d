// Names of the export files: "<base>-<today>.csv", where the base is
// "gruppe-" or "teilnehmer-" and a slug of the list's name.

import { todayLocalDate } from "../../model";

export { todayLocalDate };

export const umlautMap: ReadonlyMap<string, string> = new Map([
  ["ä", "ae"],
  ["ö", "oe"],
  ["ü", "ue"],
  ["ß", "ss"],
]);


/** Lower case, the four umlauts spelled out, every other run outside a–z and
 * 0–9 as one hyphen, none at either end; `fallback` when nothing is left.
 * Other accented letters are dropped, not transliterated ("Café" → "caf"). */
export function fileSlug(name: string, fallback: string): string {
  const slug = name
    .toLowerCase()
    .replace(/[äöüß]/g, (letter) => umlautMap.get(letter) ?? letter)
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-/, "")
    .replace(/-$/, "");
  return slug === "" ? fallback : slug;
}

export function groupFileSlug(name: string): string {
  return fileSlug(name, "gruppe");
}

export function eventFileSlug(name: string): string {
  return fileSlug(name, "event");
}

export function contactsCsvFileName(fileBase: string, today: string = todayLocalDate()): string {
  return `${fileBase}-${today}.csv`;
}

export function mailMergeCsvFileName(fileBase: string, today: string = todayLocalDate()): string {
  return `serienbrief-${fileBase}-${today}.csv`;
}
