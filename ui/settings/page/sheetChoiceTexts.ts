import type { SheetChoice } from "../../import-export/import";
import { countPhrase } from "../../model";

/** The small grey line under a sheet's name. */
export function sheetCountLine(choice: SheetChoice): string {
  const rows = countPhrase(choice.sheet.rows.length, "Zeile", "Zeilen");
  if (choice.contactCount > 0) return `${countPhrase(choice.contactCount, "Name", "Namen")} in ${rows}`;
  return `${rows}, aber kein Name gefunden — daraus wird kein Kontakt.`;
}

export const confirmSheetsLabel = (selected: number): string => `${selected} Reiter importieren`;

/** Whether the choice opens its file's run of choices in the list. */
export function isFirstOfFile(choices: readonly SheetChoice[], index: number): boolean {
  return index === 0 || choices[index - 1].fileName !== choices[index].fileName;
}
