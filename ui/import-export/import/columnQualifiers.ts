/** Whose a phone number or an address is, by the words of its header:
 * "Telefon geschäftlich", "Home Street", "Weiterer Ort". */
export type Qualifier = "business" | "home" | "other";

const qualifierWords: readonly (readonly [Qualifier, readonly string[]])[] = [
  ["business", ["geschäftlich", "geschaeftlich", "business", "work", "dienstlich", "büro", "buero", "arbeit"]],
  ["home", ["privat", "home", "zuhause"]],
  ["other", ["weitere", "other", "andere", "sonstige"]],
];

/** The qualifier that the header key names, or nothing for a plain one. */
export function qualifierOf(key: string): Qualifier | undefined {
  for (const [qualifier, words] of qualifierWords) {
    if (words.some((word) => key.includes(word))) return qualifier;
  }
  return undefined;
}

/** Inflected forms of the qualifier words: "weiteres", "weiterer",
 * "anderes", "private". */
const inflection = /^(?:e|n|r|s|en|er|es)?$/;

/** Whether a single word of a header, in lower case, is a qualifier word
 * or an inflected form of one ("Weiteres Telefon", "Private E-Mail"). */
export function isQualifierWord(word: string): boolean {
  return qualifierWords.some(([, words]) => words.some((qualifier) => word.startsWith(qualifier) && inflection.test(word.slice(qualifier.length))));
}
