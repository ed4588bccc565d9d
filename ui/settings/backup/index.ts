// The full backup file: the settings card that exports and restores it, and
// its encryption.
export { BackupSection, backupExportFilter, backupFileAccept, backupFileName, type BackupSectionProps } from "./BackupSection";
export { simpleReport, type ActionReport } from "./actionReport";
export { bytesToBase64, base64ToBuffer } from "./base64";
export {
  backupFormatMarker,
  backupFormatVersion,
  backupPlainText,
  damagedBackupMessage,
  decryptBackup,
  encryptBackup,
  importBackupKey,
  isEncryptedBackup,
  newerVersionMessage,
  notABackupMessage,
  type FullBackupFile,
} from "./fullBackupFile";
