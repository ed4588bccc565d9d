// The full backup file: its encryption, and the reading of a chosen file to
// restore. Pure code that the book's worker runs as well as the page.
export { bytesToBase64, base64ToBuffer } from "./base64";
export {
  backupFormatMarker,
  backupFormatVersion,
  backupPlainText,
  damagedBackupMessage,
  decryptBackup,
  encryptBackup,
  encryptBackupBytes,
  importBackupKey,
  isEncryptedBackup,
  newerVersionMessage,
  notABackupMessage,
  type FullBackupFile,
} from "./fullBackupFile";
export { readRestoreFile } from "./readRestoreFile";
