// The change history: entries, the log file and the store that holds them.

export type { ChangeKind, HistoryChange, HistoryEntry, HistoryReadResult, HistoryRecord, RevertResult, TrimResult } from "./types";
export { changeKinds } from "./types";
export {
  canRevert,
  countChanges,
  entryLine,
  historyEntryMaxBytes,
  historyMaxBytes,
  historyTrimBytes,
  shrinkEntry,
  trimEntries,
  utf8Length,
  type FittedEntry,
} from "./entrySize";
export { diffDatabases, diffDatabasesSteps, diffList, sameRecord } from "./diff";
export { isValidChange, isValidEntry, parseHistory, serializeHistory } from "./logText";
export { historyAvatarFiles } from "./avatarFiles";
export {
  appendHistoryEntry,
  deleteHistoryFile,
  ensureHistoryDir,
  historyFile,
  historyTmpFile,
  readHistoryFile,
  rewriteHistoryFile,
} from "./historyFile";
export { historyWriteChain, queueHistoryWrite } from "./writeQueue";
export { errorMessage } from "./errorMessage";
export { applyBeforeStates, dropDanglingRefs, revertEntry } from "./revert";
export {
  changeAction,
  changedFieldLabels,
  changeTitle,
  entrySummary,
  fieldLabels,
  kindWord,
  kindWords,
  recordDisplayName,
  type ChangeAction,
} from "./displayTexts";
export { recordedEntrySteps, useHistoryStore, type HistoryStore } from "./historyStore";
