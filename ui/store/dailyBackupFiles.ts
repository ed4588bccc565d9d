// Backups as the pages may read them: listing and reading only, and word
// of when the start's backup has ended (`useStartBackup`), so that a list
// read before can be read again. Restoring goes through `migratedCopy`,
// the migration that loading makes, and then `replaceAll`.
export {
  dailyTierDays,
  listBackups,
  migratedCopy,
  readBackup,
  readBackupBytes,
  type BackupListItem,
  type BackupReadResult,
} from "../storage";
export { useStartBackup } from "./startBackup";
