// A long text's UTF-8 bytes in pieces of a fixed size, for the host's calls
// that take one piece at a time. The text is neither joined into one string
// nor encoded in one call: each part is encoded as it comes, straight into
// the piece being filled.

/** The longest UTF-8 form of one character: every piece has room for one. */
const longestCharacterBytes = 4;

/** Refuses a piece size too small for a character. */
export function checkPieceBytes(pieceBytes: number): void {
  if (!(pieceBytes >= longestCharacterBytes)) throw new RangeError(`A piece needs room for ${longestCharacterBytes} bytes.`);
}

/** Gathers the UTF-8 bytes of texts added one after another, in pieces of
 * `pieceBytes` bytes (the last one shorter). A piece ends at the end of a
 * character; joined, the pieces are the encoding of all texts joined, as long
 * as no text ends inside a character (between the halves of a surrogate
 * pair): each text is encoded by itself. */
export class Utf8Pieces {
  private readonly encoder = new TextEncoder();
  private readonly full: Uint8Array[] = [];
  private piece: Uint8Array;
  private filled = 0;

  constructor(private readonly pieceBytes: number = 1 << 20) {
    checkPieceBytes(pieceBytes);
    this.piece = new Uint8Array(pieceBytes);
  }

  add(text: string): void {
    for (const piece of this.fill(text)) this.full.push(piece);
  }

  /** Adds a text, handing over each piece as soon as it is full. */
  *fill(text: string): Generator<Uint8Array, void, void> {
    let rest = text;
    for (;;) {
      const { read, written } = this.encoder.encodeInto(rest, this.piece.subarray(this.filled));
      this.filled += written;
      if (read === rest.length) return;
      // The piece is full, up to the few bytes the next character needs more.
      rest = rest.slice(read);
      const full = this.piece.subarray(0, this.filled);
      this.piece = new Uint8Array(this.pieceBytes);
      this.filled = 0;
      yield full;
    }
  }

  /** The pieces filled since the last call. */
  takeFull(): Uint8Array[] {
    return this.full.splice(0);
  }

  /** What is left after the last full piece, if anything. */
  takeRest(): Uint8Array | undefined {
    if (this.filled === 0) return undefined;
    const rest = this.piece.subarray(0, this.filled);
    this.piece = new Uint8Array(0);
    this.filled = 0;
    return rest;
  }

  /** Every piece not taken yet, the last as far as it is filled; none for no
   * bytes at all. */
  finish(): Uint8Array[] {
    const pieces = this.takeFull();
    const rest = this.takeRest();
    if (rest !== undefined) pieces.push(rest);
    return pieces;
  }
}

/** One text's UTF-8 bytes, a piece encoded at a time as it is asked for. At
 * least one piece, empty for the empty text. */
export function* utf8PiecesOf(text: string, pieceBytes?: number): Generator<Uint8Array, void, void> {
  const pieces = new Utf8Pieces(pieceBytes);
  yield* pieces.fill(text);
  yield pieces.takeRest() ?? new Uint8Array(0);
}

/** The pieces' bytes one after another, in one array. */
export function joinedPieces(pieces: readonly Uint8Array[]): Uint8Array {
  let length = 0;
  for (const piece of pieces) length += piece.length;
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.length;
  }
  return bytes;
}
