// The UTF-8 bytes of an export in the pieces that the host's export writer
// takes one call at a time. A text of many megabytes is neither joined into
// one string nor encoded in one call: each part is encoded as it comes,
// straight into the piece being filled.

/** The bytes one call carries at most: one body of many megabytes holds
 * both the page and the window while the engine hands it over. */
export const exportPieceBytes = 1 << 20;

/** The longest UTF-8 form of one character: every piece has room for one. */
const longestCharacterBytes = 4;

function checkPieceBytes(pieceBytes: number): void {
  if (!(pieceBytes >= longestCharacterBytes)) throw new RangeError(`A piece needs room for ${longestCharacterBytes} bytes.`);
}

/** Gathers the UTF-8 bytes of texts added one after another, in pieces of at
 * most `pieceBytes` bytes. A piece ends at the end of a character; joined,
 * the pieces are the encoding of all texts joined, as long as no text ends
 * inside a character (between the halves of a surrogate pair): each text is
 * encoded by itself. */
export class Utf8Pieces {
  private readonly encoder = new TextEncoder();
  private readonly done: Uint8Array[] = [];
  private piece: Uint8Array;
  private filled = 0;

  constructor(private readonly pieceBytes: number = exportPieceBytes) {
    checkPieceBytes(pieceBytes);
    this.piece = new Uint8Array(pieceBytes);
  }

  add(text: string): void {
    let rest = text;
    for (;;) {
      const { read, written } = this.encoder.encodeInto(rest, this.piece.subarray(this.filled));
      this.filled += written;
      if (read === rest.length) return;
      // The piece is full, up to the few bytes the next character needs more.
      rest = rest.slice(read);
      this.done.push(this.piece.subarray(0, this.filled));
      this.piece = new Uint8Array(this.pieceBytes);
      this.filled = 0;
    }
  }

  /** The pieces so far; none for no bytes at all. */
  finish(): Uint8Array[] {
    if (this.filled > 0) this.done.push(this.piece.subarray(0, this.filled));
    this.piece = new Uint8Array(0);
    this.filled = 0;
    return this.done;
  }
}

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
