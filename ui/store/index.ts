// The data store: the address book of the running UI and every action that
// changes it.

export { useDataStore, flushSave, preferPhotoReads, type DataState } from "./dataStore";
export { startAfterNextFrame } from "./afterFrame";
export { prepareEachBook, type BookPreparation } from "./changeSteps";
export { undoWindowMs } from "./changeWrapper";
export {
  contactDisplayName,
  contactNameById,
  eventNameById,
  findById,
  groupNameById,
  updateById,
  type Patch,
} from "./records";
export type { AvatarUrls } from "./avatarUrls";
export type {
  ConflictResolution,
  ContactOverrides,
  EventFields,
  GroupChoice,
  GroupFields,
  NewContactItem,
  NewEventFields,
  NewGroupFields,
  ReplaceOptions,
  UndoSlot,
} from "./types";
export {
  dailyTierDays,
  listBackups,
  migratedCopy,
  readBackup,
  readBackupBytes,
  useStartBackup,
  type BackupListItem,
  type BackupReadResult,
} from "./dailyBackupFiles";
export { compactDatabasePieces } from "./databaseText";
export { recordedLabel } from "./recordedLabel";
