import type { SheetOption } from "../background";
import { countPhrase } from "../../model";

/** The small grey line under a sheet's name. */
export function sheetCountLine(choice: SheetOption): string {
  const rows = countPhrase(choice.rowCount, "Zeile", "Zeilen");
  if (choice.contactCount > 0) return `${countPhrase(choice.contactCount, "Name", "Namen")} in ${rows}`;
  return `${rows}, aber kein Name gefunden — daraus wird kein Kontakt.`;
}

export const confirmSheetsLabel = (selected: number): string => `${selected} Reiter importieren`;

/** Whether the choice opens its file's run of choices in the list. */
export function isFirstOfFile(choices: readonly SheetOption[], index: number): boolean {
  return index === 0 || choices[index - 1].fileName !== choices[index].fileName;
}
