import { mapRowColumns } from "./columnValues";
import { rowsToDrafts } from "./rowsToDrafts";
import { sheetGroupName } from "./sheetNames";
import type { ImportFileResult, SheetChoice, SheetChoices, SheetRows } from "./types";

const previewExamples = 3;

/** "<file index>:<sheet index>", both from 0. */
export function sheetKey(fileIndex: number, sheetIndex: number): string {
  return `${fileIndex}:${sheetIndex}`;
}

export function sheetPreview(sheet: SheetRows): { contactCount: number; examples: string[] } {
  const { contacts } = rowsToDrafts(sheet.rows, mapRowColumns(sheet.rows));
  const examples = contacts
    .slice(0, previewExamples)
    .map(({ contact }) => `${contact.firstName} ${contact.lastName}`.trim())
    .filter((name) => name !== "");
  return { contactCount: contacts.length, examples };
}

/** The workbooks' sheets to choose from. Only a workbook with more than one
 * sheet of data rows makes the choice worth asking. */
export function sheetChoices(results: readonly ImportFileResult[]): SheetChoices {
  const choices: SheetChoice[] = [];
  const preselected = new Set<string>();
  const all = new Set<string>();
  let ask = false;
  results.forEach((result, fileIndex) => {
    if (result.kind !== "excel") return;
    if (result.sheets.length > 1) ask = true;
    result.sheets.forEach((sheet, sheetIndex) => {
      const key = sheetKey(fileIndex, sheetIndex);
      const choice: SheetChoice = { key, fileName: result.file.name, sheet, ...sheetPreview(sheet) };
      const groupName = sheetGroupName(sheet.name);
      if (groupName !== undefined) choice.groupName = groupName;
      choices.push(choice);
      all.add(key);
      if (choice.contactCount > 0) preselected.add(key);
    });
  });
  return { choices, ask, preselected, all };
}
