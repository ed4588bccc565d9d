import { useState } from "react";
import {
  isCsvFile,
  isSpreadsheetFile,
  readImportFile,
  sheetChoices,
  type ImportFile,
  type ImportFileResult,
  type SheetChoice,
} from "../../import-export/import";
import type { ActionReport } from "./actionReport";
import { commitImportResults, type ImportOutcome } from "./commitImport";
import { importCancelledReport, importFailedReport, notAListReport } from "./settingsReports";

/** A workbook import waiting for the user to pick its sheets. */
export interface SheetSelection {
  results: ImportFileResult[];
  choices: SheetChoice[];
  selected: ReadonlySet<string>;
}

export interface ImportFlowCallbacks {
  onReport: (report: ActionReport) => void;
  onImported: (outcome: ImportOutcome) => void;
}

export interface ImportFlow {
  /** Files are being read. */
  busy: boolean;
  selection: SheetSelection | null;
  start: (files: readonly ImportFile[]) => Promise<void>;
  setSelected: (selected: ReadonlySet<string>) => void;
  confirmSelection: () => void;
  cancelSelection: () => void;
}

const isListFile = (file: ImportFile): boolean => isCsvFile(file) || isSpreadsheetFile(file);

/** From dropped or chosen files to the committed import, with the sheet
 * selection in between when a workbook has several sheets. */
export function useImportFlow({ onReport, onImported }: ImportFlowCallbacks): ImportFlow {
  const [busy, setBusy] = useState(false);
  const [selection, setSelection] = useState<SheetSelection | null>(null);

  const commit = (results: readonly ImportFileResult[], selected: ReadonlySet<string>): void => {
    try {
      onImported(commitImportResults(results, selected));
    } catch (error) {
      onReport(importFailedReport(error));
    }
  };

  const start = async (files: readonly ImportFile[]): Promise<void> => {
    if (files.length === 0) return;
    const lists = files.filter(isListFile);
    if (lists.length === 0) {
      onReport(notAListReport(files.map((file) => file.name)));
      return;
    }
    setBusy(true);
    try {
      const results: ImportFileResult[] = [];
      for (const file of lists) results.push(await readImportFile(file));
      const sheets = sheetChoices(results);
      if (sheets.ask) {
        setSelection({ results, choices: sheets.choices, selected: new Set(sheets.preselected) });
        return;
      }
      commit(results, sheets.all);
    } catch (error) {
      onReport(importFailedReport(error));
    } finally {
      setBusy(false);
    }
  };

  const confirmSelection = (): void => {
    if (selection === null) return;
    setSelection(null);
    commit(selection.results, selection.selected);
  };

  const cancelSelection = (): void => {
    if (selection === null) return;
    setSelection(null);
    // CSV files of the same batch still come in, and unreadable files are
    // still reported; only a batch of workbooks alone ends here.
    if (selection.results.every((result) => result.kind === "excel")) onReport(importCancelledReport);
    else commit(selection.results, new Set());
  };

  const setSelected = (selected: ReadonlySet<string>): void => {
    setSelection((current) => (current === null ? null : { ...current, selected }));
  };

  return { busy, selection, start, setSelected, confirmSelection, cancelSelection };
}
