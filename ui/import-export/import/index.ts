export type {
  AddressColumns,
  ColumnMapping,
  DraftRowsResult,
  DraftSource,
  ImportDraft,
  ImportField,
  ImportFile,
  ImportFileResult,
  ImportLines,
  MappedColumn,
  ParsedCsv,
  RowRecord,
  SheetChoice,
  SheetChoices,
  SheetRows,
} from "./types";
export { isCsvFile, isSpreadsheetFile } from "./fileKinds";
export { exactOnlyAliases, headerAliases, headerKey, importFieldLabels } from "./headerAliases";
export { mapColumns } from "./mapColumns";
export { parseBirthdayCell, splitFullName } from "./nameAndBirthday";
export { rowsToDrafts } from "./rowsToDrafts";
export { parseCsvText } from "./csvText";
export { findHeaderRow, sheetRowsToObjects } from "./sheetRows";
export { readWorkbook } from "./workbook";
export { readImportFile } from "./importFile";
export { sheetGroupName, sheetKey, yearFromName } from "./sheetNames";
export { sheetChoices, sheetPreview } from "./sheetChoices";
export { csvFileResult, importResults, rowsReport, workbookResult } from "./report";
