// The settings card that exports and restores the full backup file.
export { BackupSection, backupExportFilter, backupFileAccept, backupFileName, type BackupSectionProps } from "./BackupSection";
