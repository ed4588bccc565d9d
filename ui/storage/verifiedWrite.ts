import * as fs from "../bridge/fs";

export const readBackMismatchMessage =
  "Die geschriebene Datei stimmt nicht mit den Daten überein — vermutlich ist die Festplatte voll. Es wurde nichts überschrieben.";

const utf8 = new TextEncoder();

/** Byte for byte, four at a time where both views sit at the same place
 * within a word and hold at least one whole word past it; byte by byte
 * otherwise. */
export function sameBytes(a: Uint8Array, b: Uint8Array): boolean {
  if (a.length !== b.length) return false;
  let i = 0;
  const misalignment = a.byteOffset & 3;
  if (misalignment === (b.byteOffset & 3)) {
    const head = (4 - misalignment) & 3;
    const words = a.length > head ? (a.length - head) >>> 2 : 0;
    if (words > 0) {
      for (; i < head; i++) if (a[i] !== b[i]) return false;
      const wa = new Uint32Array(a.buffer, a.byteOffset + head, words);
      const wb = new Uint32Array(b.buffer, b.byteOffset + head, words);
      for (let w = 0; w < words; w++) if (wa[w] !== wb[w]) return false;
      i = head + (words << 2);
    }
  }
  for (; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

function totalLength(pieces: readonly Uint8Array[]): number {
  let length = 0;
  for (const piece of pieces) length += piece.length;
  return length;
}

/** Whether two lists of pieces join to the same bytes, however they are cut. */
export function samePieces(a: readonly Uint8Array[], b: readonly Uint8Array[]): boolean {
  if (totalLength(a) !== totalLength(b)) return false;
  let ia = 0;
  let ib = 0;
  let offsetA = 0;
  let offsetB = 0;
  while (ia < a.length && ib < b.length) {
    const pieceA = a[ia];
    const pieceB = b[ib];
    const length = Math.min(pieceA.length - offsetA, pieceB.length - offsetB);
    if (!sameBytes(pieceA.subarray(offsetA, offsetA + length), pieceB.subarray(offsetB, offsetB + length))) return false;
    offsetA += length;
    offsetB += length;
    if (offsetA === pieceA.length) {
      ia++;
      offsetA = 0;
    }
    if (offsetB === pieceB.length) {
      ib++;
      offsetB = 0;
    }
  }
  return true;
}

/** Writes the pieces of a UTF-8 text one after another (the first replaces
 * the file, the others are added at its end), reads the file back and fails
 * unless it holds exactly their bytes. No call carries the whole text, so
 * the page never stalls on handing over a large file. */
export async function writeAndVerifyPieces(path: string, pieces: readonly Uint8Array[]): Promise<void> {
  await fs.writeFile(path, pieces[0] ?? new Uint8Array());
  for (let i = 1; i < pieces.length; i++) await fs.writeTextBytes(path, pieces[i], { append: true });
  if (!samePieces(await fs.readFilePieces(path), pieces)) throw new Error(readBackMismatchMessage);
}

/** Writes the text as UTF-8 and reads the file back; fails unless it holds
 * exactly those bytes. The bytes are compared rather than the decoded text:
 * the same check, without decoding the whole file again. */
export function writeAndVerify(path: string, text: string): Promise<void> {
  return writeAndVerifyPieces(path, [utf8.encode(text)]);
}
