// The commit of an import: the drafts of the chosen files and sheets planned
// in the import's worker against the data as they are at this moment, and
// stored in one action.

import type { ImportWorker } from "../background";
import type { ActionReport } from "../../shell";
import type { ImportConflict } from "../planner";
import { nowIso, type Database } from "../../model";
import { useDataStore } from "../../store";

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
 * while the worker planned means planning again. A worker that has let the
 * files go plans no more: its plan is committed with the fill-ins of stored
 * contacts worked out afresh from the contacts as they are. Completes once
 * the store has taken the import. */
export async function commitImportResults(worker: ImportWorker, selected: ReadonlySet<string>): Promise<ImportOutcome> {
  for (;;) {
    const planned = useDataStore.getState().db;
    const { prepared, pending, report, filesReleased } = await worker.plan(planned, selected, nowIso());
    const { db, commitPreparedImport } = useDataStore.getState();
    const current = samePlanningData(planned, db);
    if (!current && filesReleased !== true) continue;
    if (prepared !== null) await commitPreparedImport(current ? prepared : { ...prepared, filled: undefined });
    return { report, pending };
  }
}
