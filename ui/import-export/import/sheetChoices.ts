import { mapRowColumns } from "./columnValues";
import { readListOf, type ReadList } from "./report";
import { rowsToDrafts } from "./rowsToDrafts";
import { sheetGroupName, sheetKey } from "./sheetNames";
import type { ImportDraft, ImportFileResult, SheetChoice, SheetChoices, SheetRows } from "./types";

const previewExamples = 3;

function previewOf(contacts: readonly ImportDraft[]): { contactCount: number; examples: string[] } {
  const examples = contacts
    .slice(0, previewExamples)
    .map(({ contact }) => `${contact.firstName} ${contact.lastName}`.trim())
    .filter((name) => name !== "");
  return { contactCount: contacts.length, examples };
}

export function sheetPreview(sheet: SheetRows): { contactCount: number; examples: string[] } {
  return previewOf(rowsToDrafts(sheet.rows, mapRowColumns(sheet.rows)).contacts);
}

/** One sheet of a read workbook to choose from, as the sheet selection
 * shows it. */
export interface SheetOption {
  key: string;
  fileName: string;
  sheetName: string;
  rowCount: number;
  contactCount: number;
  examples: string[];
  groupName?: string;
}

/** The workbooks' sheets to choose from, as `sheetChoices` gives them, for
 * files already read into their reports. */
export function readListChoices(lists: readonly ReadList[]): Omit<SheetChoices, "choices"> & { choices: SheetOption[] } {
  const choices: SheetOption[] = [];
  const preselected = new Set<string>();
  const all = new Set<string>();
  let ask = false;
  lists.forEach((list, fileIndex) => {
    if (list.kind !== "excel") return;
    if (list.sheets.length > 1) ask = true;
    list.sheets.forEach((sheet, sheetIndex) => {
      const key = sheetKey(fileIndex, sheetIndex);
      const { rowCount, contacts } = sheet.table;
      const choice: SheetOption = { key, fileName: list.file.name, sheetName: sheet.name, rowCount, ...previewOf(contacts) };
      const groupName = sheetGroupName(sheet.name);
      if (groupName !== undefined) choice.groupName = groupName;
      choices.push(choice);
      all.add(key);
      if (choice.contactCount > 0) preselected.add(key);
    });
  });
  return { choices, ask, preselected, all };
}

/** The workbooks' sheets to choose from. Only a workbook with more than one
 * sheet of data rows makes the choice worth asking. */
export function sheetChoices(results: readonly ImportFileResult[]): SheetChoices {
  const read = readListChoices(results.map(readListOf));
  const sheets = new Map<string, SheetRows>();
  results.forEach((result, fileIndex) => {
    if (result.kind === "excel") result.sheets.forEach((sheet, sheetIndex) => sheets.set(sheetKey(fileIndex, sheetIndex), sheet));
  });
  const choices = read.choices.map(({ key, fileName, contactCount, examples, groupName }): SheetChoice => {
    const choice: SheetChoice = { key, fileName, sheet: sheets.get(key)!, contactCount, examples };
    if (groupName !== undefined) choice.groupName = groupName;
    return choice;
  });
  return { ...read, choices };
}
