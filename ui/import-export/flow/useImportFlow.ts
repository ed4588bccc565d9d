import { useEffect, useState } from "react";
import type { ActionReport } from "../../shell";
import { ImportWorker, type ReadSummary } from "../background";
import { isCsvFile, isSpreadsheetFile, type ImportFile } from "../import";
import { startAfterNextFrame, useDataStore } from "../../store";
import { commitImportResults, type ImportOutcome } from "./commitImport";
import { importCancelledReport, importFailedReport, notAListReport } from "./importReports";

/** A workbook import waiting for the user to pick its sheets. */
export interface SheetSelection {
  summary: ReadSummary;
  selected: ReadonlySet<string>;
}

/** What a running import is doing: reading its files (with the rows read so
 * far), or planning and committing them. */
export type ImportStatus = { step: "reading"; rows: number } | { step: "planning" };

export interface ImportFlowCallbacks {
  onReport: (report: ActionReport) => void;
  onImported: (outcome: ImportOutcome) => void;
}

export interface ImportFlow {
  /** An import is running; null while none is, and while the sheets are
   * being chosen. */
  status: ImportStatus | null;
  selection: SheetSelection | null;
  start: (files: readonly ImportFile[]) => Promise<void>;
  setSelected: (selected: ReadonlySet<string>) => void;
  confirmSelection: () => Promise<void>;
  cancelSelection: () => Promise<void>;
}

const isListFile = (file: ImportFile): boolean => isCsvFile(file) || isSpreadsheetFile(file);

// One worker for the page's imports; it keeps its copy of the address book
// from one import to the next while the page is open.
const worker = new ImportWorker();

/** From dropped or chosen files to the committed import, with the sheet
 * selection in between when a workbook has several sheets. The files are
 * read and planned in a worker; the page stays usable meanwhile. */
export function useImportFlow({ onReport, onImported }: ImportFlowCallbacks): ImportFlow {
  const [status, setStatus] = useState<ImportStatus | null>(null);
  const [selection, setSelection] = useState<SheetSelection | null>(null);

  // The worker's copy of the address book and its duplicate index are made
  // while the page shows, so that the first import plans at once; they go a
  // while after the page has gone, unless it comes back.
  useEffect(() => {
    const stop = startAfterNextFrame(() => {
      worker.prepare(useDataStore.getState().db);
      return () => {};
    });
    return () => {
      stop();
      worker.releaseLater();
    };
  }, []);

  const commit = async (selected: ReadonlySet<string>): Promise<void> => {
    setStatus({ step: "planning" });
    try {
      onImported(await commitImportResults(worker, selected));
    } catch (error) {
      onReport(importFailedReport(error));
    } finally {
      worker.forget();
      setStatus(null);
    }
  };

  const readAndCommit = async (lists: readonly ImportFile[]): Promise<void> => {
    setStatus({ step: "reading", rows: 0 });
    let summary: ReadSummary;
    try {
      summary = await worker.read(lists, (rows) => setStatus({ step: "reading", rows }), useDataStore.getState().db.contacts.length);
    } catch (error) {
      setStatus(null);
      onReport(importFailedReport(error));
      return;
    }
    if (summary.ask) {
      setStatus(null);
      setSelection({ summary, selected: new Set(summary.preselected) });
      return;
    }
    await commit(new Set(summary.all));
  };

  const start = async (files: readonly ImportFile[]): Promise<void> => {
    if (files.length === 0) return;
    const lists = files.filter(isListFile);
    if (lists.length === 0) {
      onReport(notAListReport(files.map((file) => file.name)));
      return;
    }
    await worker.run(() => readAndCommit(lists));
  };

  const confirmSelection = async (): Promise<void> => {
    if (selection === null) return;
    setSelection(null);
    await worker.run(() => commit(selection.selected));
  };

  const cancelSelection = async (): Promise<void> => {
    if (selection === null) return;
    setSelection(null);
    // CSV files of the same batch still come in, and unreadable files are
    // still reported; only a batch of workbooks alone ends here.
    if (selection.summary.workbooksOnly) {
      worker.forget();
      onReport(importCancelledReport);
    } else {
      await worker.run(() => commit(new Set()));
    }
  };

  const setSelected = (selected: ReadonlySet<string>): void => {
    setSelection((current) => (current === null ? null : { ...current, selected }));
  };

  return { status, selection, start, setSelected, confirmSelection, cancelSelection };
}
