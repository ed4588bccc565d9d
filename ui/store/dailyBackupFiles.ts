// Backups as the pages may read them: listing and reading only. Restoring
// goes through `restoredInCurrentForm`, the migration that loading makes,
// and then `replaceAll`.
export {
  dailyTierDays,
  listBackups,
  migratedCopy as restoredInCurrentForm,
  readBackup,
  type BackupListItem,
  type BackupReadResult,
} from "../storage";
