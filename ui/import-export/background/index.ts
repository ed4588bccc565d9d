// Reading and planning an import in a worker, away from the page's thread.

export type { ImportReportTexts, PlanOutcome, ReadSummary, SheetOption } from "./protocol";
export { ImportWorker } from "./importWorker";
