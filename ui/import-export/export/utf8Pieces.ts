// The UTF-8 bytes of an export in the pieces that the host's export writer
// takes one call at a time (the pieces of texts made a part at a time come
// from the model's `Utf8Pieces`).

import { checkPieceBytes } from "../../model";

/** The bytes one call carries at most: one body of many megabytes holds
 * both the page and the window while the engine hands it over. */
export const exportPieceBytes = 1 << 20;

/** A text's UTF-8 bytes, one piece encoded at a time as it is asked for. At
 * least one piece, empty for the empty text. */
export function* utf8PiecesOf(text: string, pieceBytes: number = exportPieceBytes): Generator<Uint8Array, void, void> {
  checkPieceBytes(pieceBytes);
  const encoder = new TextEncoder();
  let at = 0;
  do {
    const piece = new Uint8Array(pieceBytes);
    const { read, written } = encoder.encodeInto(at === 0 ? text : text.slice(at), piece);
    at += read;
    yield piece.subarray(0, written);
  } while (at < text.length);
}

/** The given bytes in pieces of at most `pieceBytes`, cut where a piece is
 * full (the host joins bytes, not characters). At least one piece. */
export function* bytePieces(chunks: readonly Uint8Array[], pieceBytes: number = exportPieceBytes): Generator<Uint8Array, void, void> {
  let any = false;
  for (const chunk of chunks) {
    for (let at = 0; at < chunk.length; at += pieceBytes) {
      any = true;
      yield chunk.subarray(at, at + pieceBytes);
    }
  }
  if (!any) yield new Uint8Array(0);
}
