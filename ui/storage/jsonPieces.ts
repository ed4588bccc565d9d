// The JSON of a whole database, compact for "data.json" or indented for the
// daily backups, made in slices and encoded a piece at a time: at 50,000
// contacts either takes the page more than half a second, which it must not
// spend in one go while the user works.

import { jsonTextPieces, pauseForPage, stepSliceMs, Utf8Pieces, type JsonForm, type Pause } from "../model";

export type { JsonForm } from "../model";

/** The size of a piece, in bytes; only the last one is shorter. */
export const pieceBytes = 1 << 20;

/** The UTF-8 bytes of the object's JSON text (in the given form, with the
 * key order and escapes of `JSON.stringify`) in pieces of `pieceBytes`, each
 * of whole characters: joined they are the bytes of the text encoded in one
 * go. Made in slices with a pause between them; each piece is handed out as
 * soon as it is full, so it can be written while the next is made. */
export async function* jsonBytePieces(
  record: Record<string, unknown>,
  form: JsonForm,
  pause: Pause = pauseForPage,
): AsyncGenerator<Uint8Array, void, undefined> {
  // JSON text holds no lone surrogate, and its pieces end between tokens,
  // so the bytes join to the text encoded in one go.
  const pieces = new Utf8Pieces(pieceBytes);
  let sliceStart = performance.now();
  for (const text of jsonTextPieces(record, form)) {
    pieces.add(text);
    yield* pieces.takeFull();
    if (performance.now() - sliceStart < stepSliceMs) continue;
    await pause();
    sliceStart = performance.now();
  }
  const rest = pieces.takeRest();
  if (rest !== undefined) yield rest;
}
