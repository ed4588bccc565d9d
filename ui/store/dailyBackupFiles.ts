// The daily backups as the pages may read them: listing and reading only.
// Restoring goes through `replaceAll`.
export { dailyTierDays, listBackups, readBackup, type BackupListItem, type BackupReadResult } from "../storage";
