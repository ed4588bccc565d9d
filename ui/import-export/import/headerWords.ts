import { isQualifierWord } from "./columnQualifiers";
import { headerKey } from "./headerAliases";
import type { ImportField } from "./types";

/** A header as the alias passes compare it: its key, and its words (runs of
 * letters and digits, a capital after a small letter starting a new one)
 * run together, with the offset at which each word starts. */
export interface HeaderForm {
  key: string;
  joined: string;
  /** Offsets in `joined` where a word starts, and its length at the end. */
  bounds: ReadonlySet<number>;
  /** The words of `joined`. */
  words: readonly string[];
  /** The words that stand in parentheses, which only add to the header
   * ("Geburtstag (TT.MM.JJJJ)"). */
  asides: ReadonlySet<number>;
}

const wordsOf = (text: string) =>
  text
    .replace(/(\p{Ll})(\p{Lu})/gu, "$1 $2")
    .toLowerCase()
    .split(/[^\p{L}\p{N}]+/u)
    .filter((word) => word !== "");

export function headerForm(header: string): HeaderForm {
  const words: string[] = [];
  const asides = new Set<number>();
  // Outside parentheses at even places, inside them at odd ones.
  header.split(/[()]/).forEach((piece, i) => {
    for (const word of wordsOf(piece)) {
      if (i % 2 === 1) asides.add(words.length);
      words.push(word);
    }
  });
  const bounds = new Set<number>();
  let length = 0;
  for (const word of words) {
    bounds.add(length);
    length += word.length;
  }
  bounds.add(length);
  return { key: headerKey(header), joined: words.join(""), bounds, words, asides };
}

/** Words that tell one of a person's e-mail addresses, numbers or addresses
 * from another, beside the qualifier words and numbers; and words that
 * name the list's person whose field it is ("Vorname Kind", "Nachname des
 * Mitglieds", "E-Mail Teilnehmer"). */
const sharedWords: ReadonlySet<string> = new Set([
  "haupt", "main", "primary", "firma", "company", "value", "wert",
  "alternativ", "alternative", "alternate", "zweite", "second", "secondary", "personal", "persönlich", "persoenlich",
  "primäre", "primaere", "sekundäre", "sekundaere",
  "des", "der", "mitglied", "mitglieds", "kind", "kindes", "teilnehmer", "teilnehmerin", "teilnehmers", "schüler",
  "schülerin", "schueler", "schuelerin", "spieler", "spielerin", "kunde", "kunden", "kundin", "person", "kontakt",
  "member", "participant", "student", "child", "customer", "contact", "patient", "patientin", "gast", "guest",
]);

/** Words that may stand beside the field's alias without making it some
 * other column: "E-mail 2 Address", "Telefonnummer", "Car Phone",
 * "Funktelefon", "TTY/TDD Phone", "Zip Code", "Land/Region", "Straße und
 * Hausnummer", "Organization Name". */
const fieldWords: Partial<Readonly<Record<ImportField, ReadonlySet<string>>>> = {
  email: new Set(["adresse", "address"]),
  phone: new Set(["nummer", "number", "nr", "phone", "telefon", "auto", "car", "funk", "radio", "tty", "tdd", "festnetz", "landline"]),
  mobile: new Set(["nummer", "number", "nr", "phone", "telefon", "tel", "funk"]),
  street: new Set(["nr", "hausnummer", "hausnr", "und", "line", "zeile", "address", "adresse"]),
  zip: new Set(["code"]),
  country: new Set(["region"]),
  company: new Set(["name", "bezeichnung"]),
  birthday: new Set(["datum", "date"]),
};

export function isKnownWord(word: string, field: ImportField): boolean {
  return /^\d+$/.test(word) || isQualifierWord(word) || sharedWords.has(word) || (fieldWords[field]?.has(word) ?? false);
}

/** Longer than any known word; a longer run of digits splits in two. */
const longestPart = 24;

/** The endings of an inflected alias: "Vornamen", "Bemerkungen", "Ortes". */
const inflection = /^(?:e|n|s|en|er|es)$/;

/** Whether the rest of a word behind an alias is made of known words, with
 * an ending or a linking "s" between ("Telefonnummer", "Mobilfunknummer",
 * "Vornamen"); "Ortsverband" and "Ortsteil" name other things. */
export function isKnownRest(rest: string, field: ImportField): boolean {
  // splits[i]: rest.slice(i) splits into known words and endings. Filled
  // from the end, each part no longer than the longest known word, so a
  // header of any length takes time in proportion to it.
  const splits: boolean[] = [];
  splits[rest.length] = true;
  for (let from = rest.length - 1; from >= 0; from--) {
    let found = false;
    for (let to = from + 1; to <= Math.min(rest.length, from + longestPart) && !found; to++) {
      const part = rest.slice(from, to);
      found = splits[to] && (inflection.test(part) || isKnownWord(part, field));
    }
    splits[from] = found;
  }
  return splits[0];
}
