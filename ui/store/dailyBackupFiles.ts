// Backups as the pages may read them: listing and reading only, and word
// of when the start's backup has ended (`useStartBackup`), so that a list
// read before can be read again. Restoring goes through
// `restoredInCurrentForm`, the migration that loading makes, and then
// `replaceAll`.
export {
  dailyTierDays,
  listBackups,
  migratedCopy as restoredInCurrentForm,
  readBackup,
  readBackupBytes,
  type BackupListItem,
  type BackupReadResult,
} from "../storage";
export { useStartBackup } from "./startBackup";
