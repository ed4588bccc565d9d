// The merge review and the conflict queue of the list import.

export { ImportConflictQueue, type ImportConflictQueueProps } from "./ImportConflictQueue";
export { MergeReview, type MergeReviewProps } from "./MergeReview";
export { MergeCell, type MergeCellProps } from "./MergeCell";
export { orderMergeColumns } from "./columnOrder";
export { nextConflictIndex } from "./conflictCases";
export { mergeCellText } from "./cellText";
