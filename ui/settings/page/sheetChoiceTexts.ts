import type { SheetChoice } from "../../import-export/import";

const plural = (count: number, word: string): string => `${count} ${word}${count === 1 ? "" : "n"}`;

/** The small grey line under a sheet's name. */
export function sheetCountLine(choice: SheetChoice): string {
  const rows = plural(choice.sheet.rows.length, "Zeile");
  if (choice.contactCount > 0) return `${plural(choice.contactCount, "Name")} in ${rows}`;
  return `${rows}, aber kein Name gefunden — daraus wird kein Kontakt.`;
}

export const confirmSheetsLabel = (selected: number): string => `${selected} Reiter importieren`;

/** Whether the choice opens its file's run of choices in the list. */
export function isFirstOfFile(choices: readonly SheetChoice[], index: number): boolean {
  return index === 0 || choices[index - 1].fileName !== choices[index].fileName;
}
