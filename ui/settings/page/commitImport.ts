// The commit of an import: the drafts of the chosen files and sheets planned
// in the import's worker against the data as they are at this moment, and
// stored in one action.

import type { ImportWorker } from "../../import-export/background";
import type { ImportConflict } from "../../import-export/planner";
import { nowIso, type Database } from "../../model";
import { useDataStore } from "../../store";
import type { ActionReport } from "./actionReport";

export interface ImportOutcome {
  report: ActionReport;
  /** The persons waiting for the user's decision; empty when none. */
  pending: ImportConflict[];
}

/** Whether the parts of the database that planning reads are still those
 * the plan was made from. */
function samePlanningData(a: Database, b: Database): boolean {
  return a.contacts === b.contacts && a.groups === b.groups && a.distinctPersons === b.distinctPersons;
}

/** Plans against the store's state and commits the plan in the same turn as
 * the check that the state is still the one planned against; a change made
 * while the worker planned means planning again. */
export async function commitImportResults(worker: ImportWorker, selected: ReadonlySet<string>): Promise<ImportOutcome> {
  for (;;) {
    const planned = useDataStore.getState().db;
    const { prepared, pending, report } = await worker.plan(planned, selected, nowIso());
    const { db, commitPreparedImport } = useDataStore.getState();
    if (!samePlanningData(planned, db)) continue;
    if (prepared !== null) commitPreparedImport(prepared);
    return { report, pending };
  }
}
