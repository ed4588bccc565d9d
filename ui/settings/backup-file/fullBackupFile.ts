// The full backup file: the whole database as compact JSON, encrypted with
// AES-256-GCM under the build's key, in a small JSON wrapper of its own.
import { isPlainObject } from "../../model";
import { backupKey } from "./backupKey";
import { base64ToBuffer, bytesToBase64 } from "./base64";

export const backupFormatMarker = "pellavo-backup";
export const backupFormatVersion = 1;
const nonceBytes = 12;

/** The file's members, in the order they are written. */
export interface FullBackupFile {
  format: typeof backupFormatMarker;
  version: number;
  iv: string;
  data: string;
}

export const notABackupMessage = "Diese Datei ist keine Pellavo-Sicherung.";
export const newerVersionMessage = "Diese Sicherung stammt aus einer neueren Version von Pellavo. Bitte installiere zuerst das Update.";
export const damagedBackupMessage = "Diese Sicherung lässt sich nicht öffnen — die Datei ist beschädigt.";

/** The build's key as a fresh key object that cannot be read back out. */
export function importBackupKey(): Promise<CryptoKey> {
  return crypto.subtle.importKey("raw", backupKey(), { name: "AES-GCM" }, false, ["encrypt", "decrypt"]);
}

/** The text of a full backup file holding the database text. */
export function encryptBackup(databaseText: string): Promise<string> {
  return encryptBackupBytes(new TextEncoder().encode(databaseText));
}

/** The text of a full backup file holding the database text given as its
 * UTF-8 bytes. */
export async function encryptBackupBytes(plain: Uint8Array): Promise<string> {
  const nonce = crypto.getRandomValues(new Uint8Array(nonceBytes));
  const key = await importBackupKey();
  const sealed = await crypto.subtle.encrypt({ name: "AES-GCM", iv: nonce }, key, plain as Uint8Array<ArrayBuffer>);
  const file: FullBackupFile = {
    format: backupFormatMarker,
    version: backupFormatVersion,
    iv: bytesToBase64(nonce),
    data: bytesToBase64(new Uint8Array(sealed)),
  };
  return JSON.stringify(file, null, 2);
}

type BackupObject = Record<string, unknown> & { format: typeof backupFormatMarker; data: string };

/** Whether a parsed value is the wrapper of a full backup file. */
export function isBackupObject(value: unknown): value is BackupObject {
  return isPlainObject(value) && value.format === backupFormatMarker && typeof value.data === "string";
}

/** Whether the text is a full backup file; false for anything else, text
 * that is not JSON included. */
export function isEncryptedBackup(text: string): boolean {
  try {
    return isBackupObject(JSON.parse(text));
  } catch {
    return false;
  }
}

/** The database text inside an already parsed backup file. */
export async function decryptBackupObject(file: BackupObject): Promise<string> {
  if (typeof file.version === "number" && file.version > backupFormatVersion) throw new Error(newerVersionMessage);
  let plain: ArrayBuffer;
  try {
    if (typeof file.iv !== "string") throw new Error("iv fehlt");
    const key = await importBackupKey();
    // Handed over as views: a bare buffer from another realm (a test page's)
    // is refused where a view of it is taken.
    const iv = new Uint8Array(base64ToBuffer(file.iv));
    plain = await crypto.subtle.decrypt({ name: "AES-GCM", iv }, key, new Uint8Array(base64ToBuffer(file.data)));
  } catch {
    throw new Error(damagedBackupMessage);
  }
  return new TextDecoder().decode(plain);
}

/** The database text inside a full backup file's text. */
export async function decryptBackup(fileText: string): Promise<string> {
  let value: unknown;
  try {
    value = JSON.parse(fileText);
  } catch {
    throw new Error(notABackupMessage);
  }
  if (!isBackupObject(value)) throw new Error(notABackupMessage);
  return decryptBackupObject(value);
}

/** The plain database text of a chosen file: a full backup file decrypted,
 * any other text as it is. */
export async function backupPlainText(text: string): Promise<string> {
  return isEncryptedBackup(text) ? decryptBackup(text) : text;
}
