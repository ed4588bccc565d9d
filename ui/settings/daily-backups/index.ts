// The settings card "Tägliche Sicherungen": the daily backups, a preview of
// each against the current data, and bringing one back.
export { DailyBackupsPanel } from "./DailyBackupsPanel";
export { DailyBackupRow, type DailyBackupRowProps } from "./DailyBackupRow";
export { peekBackup, type BackupPeek } from "./backupPeek";
export { daysAgo, parseLocalDate, relativeDayLabel } from "./backupDays";
export { backupDiffText, countsText, dayMonthFormat } from "./backupTexts";
