// How much one import reads at most: beyond these bounds a list is refused
// before its rows become drafts, with the numbers that made it too large.

import { inMegabytes } from "./fileSize";

/** The most contacts the program keeps quick to use: the address book and
 * the rows of the lists imported into it together. */
export const mostContacts = 250_000;

/** More named columns than any contact list has: a header row beyond them
 * is no list of people (and would take minutes to map). */
export const mostColumns = 3_000;

/** The most a workbook may hold unpacked. Its reader holds several times
 * that while it reads. */
export const largestUnpackedBytes = 64 * 1024 * 1024;

const count = new Intl.NumberFormat("de-DE");

/** The list has more data rows than `rowsLeft`, the room that the address
 * book (`stored` contacts) and the lists read before it in the same import
 * (`readBefore` rows) leave. */
export function tooManyRowsText(rowsLeft: number, stored: number, readBefore: number): string {
  const most = count.format(mostContacts);
  const advice = "Nimm nur die Zeilen, die du wirklich brauchst.";
  const besides = [
    ...(stored > 0 ? [`den ${count.format(stored)} Kontakten im Adressbuch`] : []),
    ...(readBefore > 0 ? [`den ${count.format(readBefore)} Zeilen der Listen davor`] : []),
  ].join(" und ");
  if (rowsLeft <= 0) return `Mit ${besides} sind es schon ${most} Kontakte — mehr hält Pellavo nicht flott. ${advice}`;
  const rows = `Die Liste hat mehr als ${count.format(rowsLeft)} Zeilen`;
  if (besides === "") return `${rows} — so viele Kontakte hält Pellavo nicht flott. ${advice}`;
  return `${rows} — zusammen mit ${besides} wären das mehr als ${most} Kontakte, und so viele hält Pellavo nicht flott. ${advice}`;
}

export function tooManyColumnsText(columns: number): string {
  return `Die Kopfzeile der Liste hat ${count.format(columns)} Spalten — eine Kontaktliste hat nie mehr als ${count.format(mostColumns)}. Ist es die richtige Datei?`;
}

/** `unpacked` is the workbook's size once unpacked, or Infinity when it was
 * only counted as far as the bound. */
export function unpackedTooLargeText(unpacked: number): string {
  const size = Number.isFinite(unpacked) ? `${inMegabytes(unpacked)} groß — mehr als die` : "größer als die";
  return (
    `Die Arbeitsmappe ist ausgepackt ${size} ${inMegabytes(largestUnpackedBytes)}, die Pellavo auf einmal einliest. ` +
    "Speichere den Reiter mit den Kontakten als CSV-Datei und importiere diese."
  );
}
