// The commit of an import: the drafts of the chosen files and sheets planned
// against the data as they are at this moment, and stored in one action.

import { importResults, type ImportFileResult } from "../../import-export/import";
import { importReportTitle, planImport, planSummaryLines, type ImportConflict } from "../../import-export/planner";
import { nowIso } from "../../model";
import { useDataStore } from "../../store";
import type { ActionReport } from "./actionReport";

export interface ImportOutcome {
  report: ActionReport;
  /** The persons waiting for the user's decision; empty when none. */
  pending: ImportConflict[];
}

/** Synchronous, so that the plan and the commit see the same data. */
export function commitImportResults(results: readonly ImportFileResult[], selected: ReadonlySet<string>): ImportOutcome {
  const read = importResults(results, selected);
  let imported = 0;
  let pending: ImportConflict[] = [];
  let summary: string[] = [];
  if (read.contacts.length > 0) {
    const { db, commitImport } = useDataStore.getState();
    const plan = planImport(db.contacts, read.contacts, db.distinctPersons, nowIso());
    commitImport({ add: plan.ready, enrich: plan.enrich });
    imported = plan.ready.length + plan.enrich.length;
    pending = plan.pending;
    summary = planSummaryLines(plan);
  }
  return {
    report: {
      title: importReportTitle(imported, pending.length, results.length),
      lines: [...summary, ...read.lines],
      problems: read.problems,
    },
    pending,
  };
}
