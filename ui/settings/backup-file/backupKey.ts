// The key of the full backup file. It is a setting of the build, the same
// for every installation of one build, so that a file written on one machine
// opens on any other; vite.config.ts puts it in from PELLAVO_BACKUP_KEY
// (tests run under a key of their own).
declare const __PELLAVO_BACKUP_KEY__: string;

export const backupKeyByteLength = 32;

/** The bytes of a key given as hex digits; fails for anything but exactly
 * 32 bytes' worth. */
export function keyBytesFromHex(hex: string): Uint8Array<ArrayBuffer> {
  if (!new RegExp(`^[0-9a-fA-F]{${backupKeyByteLength * 2}}$`).test(hex)) {
    throw new Error("Der Schlüssel für Sicherungsdateien fehlt in diesem Programm oder ist ungültig.");
  }
  const bytes = new Uint8Array(backupKeyByteLength);
  for (let i = 0; i < backupKeyByteLength; i++) bytes[i] = Number.parseInt(hex.slice(i * 2, i * 2 + 2), 16);
  return bytes;
}

/** The build's key as raw bytes. */
export function backupKey(): Uint8Array<ArrayBuffer> {
  return keyBytesFromHex(typeof __PELLAVO_BACKUP_KEY__ === "string" ? __PELLAVO_BACKUP_KEY__ : "");
}
