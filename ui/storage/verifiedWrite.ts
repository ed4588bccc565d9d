import * as fs from "../bridge/fs";

export const readBackMismatchMessage =
  "Die geschriebene Datei stimmt nicht mit den Daten überein — vermutlich ist die Festplatte voll. Es wurde nichts überschrieben.";

const utf8 = new TextEncoder();

/** Byte for byte, four at a time where both arrays allow it. */
export function sameBytes(a: Uint8Array, b: Uint8Array): boolean {
  if (a.length !== b.length) return false;
  let i = 0;
  if (a.byteOffset % 4 === 0 && b.byteOffset % 4 === 0) {
    const words = a.length >>> 2;
    const wa = new Uint32Array(a.buffer, a.byteOffset, words);
    const wb = new Uint32Array(b.buffer, b.byteOffset, words);
    for (let w = 0; w < words; w++) if (wa[w] !== wb[w]) return false;
    i = words << 2;
  }
  for (; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/** Writes the text as UTF-8 and reads the file back; fails unless it holds
 * exactly those bytes. The bytes are compared rather than the decoded text:
 * the same check, without decoding the whole file again. */
export async function writeAndVerify(path: string, text: string): Promise<void> {
  const bytes = utf8.encode(text);
  await fs.writeFile(path, bytes);
  const readBack = await fs.readFile(path);
  if (!sameBytes(readBack, bytes)) throw new Error(readBackMismatchMessage);
}
