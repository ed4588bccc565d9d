// The conflicts of the last import, waiting for the user, as a part of the
// store that holds the report on screen: a queue held back for the guided
// tour comes when the tour is over, also when the user closed the report or
// the tour went on to other pages meanwhile.

import type { ImportConflict } from "../planner";
import type { ActionReport } from "../../shell";
import type { ImportOutcome } from "./commitImport";
import { queueAbortedReport, queueFinishedReport, resolveConflictsLabel } from "./importReports";

export interface ImportQueueState {
  /** The conflicts of the last import that left any. */
  queue: ImportConflict[] | null;
  /** The queue waits while the tour runs, until the report's action. */
  tourHold: boolean;
}

export interface ImportQueueSlice extends ImportQueueState {
  /** Shows the import's report and queues its conflicts, which replace an
   * earlier import's. With `holdForTour` the queue waits for the report's
   * action, or for the tour's end. */
  takeImportOutcome: (outcome: ImportOutcome, holdForTour: boolean) => void;
  releaseTourHold: () => void;
  /** Every case of the queue is settled. */
  queueFinished: () => void;
  /** The user gave up on the rest of the queue. */
  queueAborted: (remaining: number) => void;
}

/** What the store that holds the slice shows the reports with. */
export interface ReportShower {
  showReport: (report: ActionReport) => void;
}

export const initialImportQueue: ImportQueueState = { queue: null, tourHold: false };

export function importQueueSlice(
  set: (state: Partial<ImportQueueState>) => void,
  get: () => ImportQueueSlice & ReportShower,
): ImportQueueSlice {
  const endQueue = (report: ActionReport): void => {
    set(initialImportQueue);
    get().showReport(report);
  };
  return {
    ...initialImportQueue,
    takeImportOutcome: ({ report, pending }, holdForTour) => {
      if (pending.length === 0) {
        get().showReport(report);
        return;
      }
      set({ queue: pending, tourHold: holdForTour });
      const { showReport, releaseTourHold } = get();
      showReport(holdForTour ? { ...report, action: { label: resolveConflictsLabel(pending.length), run: releaseTourHold } } : report);
    },
    releaseTourHold: () => set({ tourHold: false }),
    queueFinished: () => endQueue(queueFinishedReport),
    queueAborted: (remaining) => endQueue(queueAbortedReport(remaining)),
  };
}
