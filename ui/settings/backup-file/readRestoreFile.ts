import { isDatabaseShape, repairDatabase, type RepairResult } from "../../model";
import { decryptBackupObject, isBackupObject } from "./fullBackupFile";

/** The repaired database in a chosen file's text: a full backup file is
 * decrypted, any other JSON text is taken as a plain database. Null when the
 * value is not a database; fails with the parser's or the decryption's
 * message. The text is parsed once, however large. */
export async function readRestoreFile(text: string): Promise<RepairResult | null> {
  const value: unknown = JSON.parse(text);
  const plain: unknown = isBackupObject(value) ? JSON.parse(await decryptBackupObject(value)) : value;
  return isDatabaseShape(plain) ? repairDatabase(plain) : null;
}
