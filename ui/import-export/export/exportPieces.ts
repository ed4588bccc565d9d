// The bytes of an export in the pieces that the host's export writer takes
// one call at a time (the UTF-8 pieces of texts come from the model's
// `Utf8Pieces` and `utf8PiecesOf`).

/** The bytes one call carries at most: one body of many megabytes holds
 * both the page and the window while the engine hands it over. */
export const exportPieceBytes = 1 << 20;

/** The given bytes in pieces of at most `pieceBytes`, cut where a piece is
 * full (the host joins bytes, not characters). At least one piece. */
export function* bytePieces(given: readonly Uint8Array[], pieceBytes: number = exportPieceBytes): Generator<Uint8Array, void, void> {
  let any = false;
  for (const bytes of given) {
    for (let at = 0; at < bytes.length; at += pieceBytes) {
      any = true;
      yield bytes.subarray(at, at + pieceBytes);
    }
  }
  if (!any) yield new Uint8Array(0);
}
