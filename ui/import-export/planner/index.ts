// The import planner: duplicate detection and the plan of an import.

export type { DuplicateCandidate, DuplicateReason, ImportConflict, ImportPlan, NameParts, NamePartsMemo } from "./types";
export { emailKey, nameKey, nameParts, normalizeNamePart, phoneKey } from "./keys";
export { nameClusters, namesCompatible } from "./nameClusters";
export { dropKnownDistinct, duplicateCandidates } from "./candidates";
export { unionCandidates } from "./unionCandidates";
export { combineDrafts, draftsAsContacts, richestContact, tempDraftsOf, type CombinedDraft } from "./drafts";
export { planImport, type PlanOptions } from "./planImport";
export { StoredContactsIndex } from "./storedIndex";
export { importReportTitle, planSummaryLines } from "./report";
