import * as fs from "../bridge/fs";

export const readBackMismatchMessage =
  "Die geschriebene Datei stimmt nicht mit den Daten überein — vermutlich ist die Festplatte voll. Es wurde nichts überschrieben.";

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

/** Writes the pieces one after another, each as it comes: the first
 * replaces the file, the others are added at its end. At most one write is
 * in flight, so the next piece is made while the one before is written. A
 * failed write, or a failure to make a piece, ends it once no write of its
 * own is still under way. Gives the pieces written. */
async function writePieces(path: string, pieces: AsyncIterable<Uint8Array> | Iterable<Uint8Array>): Promise<Uint8Array[]> {
  const written: Uint8Array[] = [];
  let writing: Promise<void> = Promise.resolve();
  try {
    for await (const piece of pieces) {
      await writing;
      writing = written.length === 0 ? fs.writeFile(path, piece) : fs.writeTextBytes(path, piece, { append: true });
      // Awaited before the next write or at the end; until then its failure
      // is no unhandled one.
      writing.catch(() => {});
      written.push(piece);
    }
    if (written.length === 0) writing = fs.writeFile(path, new Uint8Array());
    await writing;
  } catch (error) {
    await writing.catch(() => {});
    throw error;
  }
  return written;
}

/** Writes the pieces of a UTF-8 text one after another (the first replaces
 * the file, the others are added at its end), reads the file back and fails
 * unless it holds exactly their bytes. No call carries the whole text, so
 * neither the page nor the window stalls on handing over a large file. */
export async function writeAndVerifyPieces(path: string, pieces: AsyncIterable<Uint8Array> | Iterable<Uint8Array>): Promise<void> {
  const written = await writePieces(path, pieces);
  if (!samePieces(await fs.readFilePieces(path), written)) throw new Error(readBackMismatchMessage);
}
