// The data files layer: the database file with its recovery, the daily
// backups and the photo files, all through the bridge's file service.

export { ensureDataDirs } from "./dataDirs";
export { saveDatabase, saveRecoveredDatabase } from "./saveDatabase";
export { beginLoadingDatabase, loadDatabase, unreadableDataMessage, type LoadResult, type LoadSource } from "./loadDatabase";
export { listBackupFiles } from "./backupFiles";
export { compactDatabasePieces, readDatabaseFile } from "./databaseFile";
export { migrateAvatars, migratedCopy } from "./migrateAvatars";
export { writeGroupMigrationBackup } from "./groupMigrationBackup";
export { readBackMismatchMessage } from "./verifiedWrite";
export {
  autoBackupPattern,
  backupBucket,
  backupDateOf,
  dailyTierDays,
  dayIndex,
  fortnightlyTierDays,
  maxKeptBackups,
  todayLocalDate,
  weeklyTierDays,
} from "./backupDates";
export { thinBackups, type ThinningResult } from "./thinBackups";
export { listBackups, readBackup, readBackupBytes, writeDailyBackup, type BackupListItem, type BackupReadResult } from "./dailyBackups";
export {
  avatarPath,
  avatarsDir,
  ensureAvatarDir,
  loadAvatarUrl,
  pruneAvatarFiles,
  saveAvatarImage,
  type Current,
} from "./avatarFiles";
export { dataUrlBytes, ImageDecodeError, invalidImageMessage } from "./dataUrl";
export { dailyBackupPhotoNames } from "./backupPhotos";
