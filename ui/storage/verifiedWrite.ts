import * as fs from "../bridge/fs";
import { pauseForPage, stepSliceMs, type Pause } from "../model";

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

/** Two lists of pieces of the same total length, compared front to back,
 * however either is cut. */
class PiecesComparison {
  private ia = 0;
  private ib = 0;
  private offsetA = 0;
  private offsetB = 0;

  constructor(
    private readonly a: readonly Uint8Array[],
    private readonly b: readonly Uint8Array[],
  ) {}

  /** Compares up to `bytes` more bytes: false at a difference, true once
   * every byte is equal, undefined while bytes are left. */
  step(bytes: number): boolean | undefined {
    let left = bytes;
    while (this.ia < this.a.length && this.ib < this.b.length) {
      if (left <= 0) return undefined;
      const pieceA = this.a[this.ia];
      const pieceB = this.b[this.ib];
      const length = Math.min(pieceA.length - this.offsetA, pieceB.length - this.offsetB, left);
      const bytesOfA = pieceA.subarray(this.offsetA, this.offsetA + length);
      if (!sameBytes(bytesOfA, pieceB.subarray(this.offsetB, this.offsetB + length))) return false;
      left -= length;
      this.offsetA += length;
      this.offsetB += length;
      if (this.offsetA === pieceA.length) {
        this.ia++;
        this.offsetA = 0;
      }
      if (this.offsetB === pieceB.length) {
        this.ib++;
        this.offsetB = 0;
      }
    }
    return true;
  }
}

/** The bytes one step of `samePiecesInSlices` compares at most: well within
 * a slice, and often enough a look at the clock. */
const compareStepBytes = 1 << 16;

/** Whether two lists of pieces join to the same bytes, however they are
 * cut; compared in slices of about `stepSliceMs` with a pause between them: the
 * read-back of a large database takes the page too long to compare in one
 * go. */
export async function samePiecesInSlices(
  a: readonly Uint8Array[],
  b: readonly Uint8Array[],
  { pause = pauseForPage, stepBytes = compareStepBytes }: { pause?: Pause; stepBytes?: number } = {},
): Promise<boolean> {
  if (totalLength(a) !== totalLength(b)) return false;
  const comparison = new PiecesComparison(a, b);
  let sliceStart = performance.now();
  for (;;) {
    const same = comparison.step(stepBytes);
    if (same !== undefined) return same;
    if (performance.now() - sliceStart < stepSliceMs) continue;
    await pause();
    sliceStart = performance.now();
  }
}

/** Who compares what was written with the file: the host as it writes each
 * piece, or the page once all are written (a host that answers a verified
 * write without the check). Known from the first answer. */
type Checker = "unknown" | "host" | "page";

/** Writes the pieces one after another, each as it comes: the first
 * replaces the file, the others are added at its end, each where the ones
 * before end. At most one write is in flight, so the next piece is made
 * while the one before is written. The host reads each piece back as it
 * writes it; the pieces are kept only until it has said so once. A failed
 * write, or a failure to make a piece, ends it once no write of its own is
 * still under way. Gives the pieces the page must compare itself, or null
 * when the host has compared them all. */
async function writePieces(path: string, pieces: AsyncIterable<Uint8Array> | Iterable<Uint8Array>): Promise<Uint8Array[] | null> {
  const state: { checker: Checker } = { checker: "unknown" };
  const unchecked: Uint8Array[] = [];
  const settle = (hostChecked: boolean): void => {
    if (state.checker === "unknown") {
      state.checker = hostChecked ? "host" : "page";
      if (hostChecked) unchecked.length = 0;
    } else if (hostChecked !== (state.checker === "host")) {
      // Neither side has seen every piece compared.
      throw new Error(readBackMismatchMessage);
    }
  };
  let writing: Promise<boolean> | undefined;
  let at = 0;
  try {
    for await (const piece of pieces) {
      if (writing !== undefined) settle(await writing);
      writing = fs.writeVerified(path, piece, at);
      // Awaited before the next write or at the end; until then its failure
      // is no unhandled one.
      writing.catch(() => {});
      at += piece.length;
      if (state.checker !== "host") unchecked.push(piece);
    }
    settle(await (writing ?? fs.writeVerified(path, new Uint8Array(), 0)));
  } catch (error) {
    await writing?.catch(() => {});
    throw error;
  }
  return state.checker === "host" ? null : unchecked;
}

/** Writes the pieces of a UTF-8 text one after another (the first replaces
 * the file, the others are added at its end) and fails unless the file then
 * holds exactly their bytes. The host reads each piece back and compares it
 * with the bytes it was given, so the text never travels back to the page;
 * from a host that does not, the page reads the file back and compares it in
 * slices. No call carries the whole text, so neither the page nor the window
 * stalls on handing over a large file. */
export async function writeAndVerifyPieces(path: string, pieces: AsyncIterable<Uint8Array> | Iterable<Uint8Array>): Promise<void> {
  const unchecked = await writePieces(path, pieces);
  if (unchecked === null) return;
  const readBack = await fs.readFilePieces(path);
  if (!(await samePiecesInSlices(readBack, unchecked))) throw new Error(readBackMismatchMessage);
}
