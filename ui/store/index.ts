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
export { currentBookPieces, dailyBackupBytes, dailyTierDays, restoreBook, useDailyBackupList, type BackupListItem } from "./backups";
export { useStartBackup } from "./startBackup";
export { recordedLabel } from "./recordedLabel";
