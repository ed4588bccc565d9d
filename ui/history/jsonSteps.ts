// The line of a history entry made a piece at a time: the very text of
// JSON.stringify and a line feed, with yields inside long lists (thousands
// of changes, a group of thousands of members), measured in UTF-8 on the
// way. The line stays in pieces, and is encoded a few pieces at a time, so
// that a line of megabytes is never joined or encoded in one step.

import { jsonTextPieces, type Steps } from "../model";
import { utf8Length } from "./utf8Length";

/** Text gathered before it is measured and kept as one piece, in UTF-16
 * code units. */
const pieceUnits = 1 << 14;
/** Text made, or encoded, between two yields, in UTF-16 code units. */
const unitsPerStep = 1 << 15;
/** Counted for every piece written, so that many tiny ones yield too. */
const unitsPerCall = 16;

/** A text as pieces that joined give it, and its size in UTF-8. */
export interface MeasuredText {
  pieces: readonly string[];
  bytes: number;
}

class LinePieces {
  private readonly pieces: string[] = [];
  private pending = "";
  /** UTF-8 size of the pieces kept so far; the pending text is not in it. */
  bytes = 0;
  sinceYield = 0;

  constructor(private readonly limit: number) {}

  write(text: string): void {
    this.sinceYield += text.length + unitsPerCall;
    if (text.length >= pieceUnits) {
      // A long text is a piece of its own rather than copied once more.
      this.keepPending();
      this.keep(text);
      return;
    }
    this.pending += text;
    if (this.pending.length >= pieceUnits) this.keepPending();
  }

  keepPending(): void {
    if (this.pending === "") return;
    this.keep(this.pending);
    this.pending = "";
  }

  /** The JSON text's pieces end between tokens, so a surrogate pair is
   * never cut, and JSON.stringify escapes a lone one. */
  private keep(piece: string): void {
    this.bytes += utf8Length(piece);
    this.pieces.push(piece);
  }

  get passed(): boolean {
    return this.bytes > this.limit;
  }

  /** Whether to yield now; resets the count when it says so. */
  due(): boolean {
    if (this.sinceYield < unitsPerStep) return false;
    this.sinceYield = 0;
    return true;
  }

  finish(): MeasuredText {
    this.keepPending();
    return { pieces: this.pieces, bytes: this.bytes };
  }
}

/** The value's JSON text, with a yield now and then; it stops as soon as the
 * line passes its limit. */
function* writeValue(out: LinePieces, value: unknown): Steps<void> {
  for (const piece of jsonTextPieces(value)) {
    out.write(piece);
    if (out.passed) return;
    if (out.due()) yield;
  }
}

/** JSON.stringify(value) followed by a line feed, or null as soon as its
 * size passes `limit`. */
export function* jsonLineSteps(value: object, limit: number = Infinity): Steps<MeasuredText | null> {
  const out = new LinePieces(limit);
  yield* writeValue(out, value);
  if (out.passed) return null;
  out.write("\n");
  const line = out.finish();
  return line.bytes > limit ? null : line;
}

const encoder = new TextEncoder();

/** The lines of the values one after another, each JSON.stringify(value)
 * followed by a line feed. */
export function* jsonLinesSteps(values: readonly object[]): Steps<MeasuredText> {
  const out = new LinePieces(Infinity);
  for (const value of values) {
    yield* writeValue(out, value);
    out.write("\n");
    if (out.due()) yield;
  }
  return out.finish();
}

/** The text in UTF-8, a few pieces at a time. */
export function* encodeTextSteps(line: MeasuredText): Steps<Uint8Array> {
  const bytes = new Uint8Array(line.bytes);
  let at = 0;
  let sinceYield = 0;
  for (const piece of line.pieces) {
    const { read, written } = encoder.encodeInto(piece, bytes.subarray(at));
    // Only a size that was measured wrong leaves part of a piece over.
    if (read !== piece.length) return encoder.encode(line.pieces.join(""));
    at += written;
    sinceYield += piece.length;
    if (sinceYield >= unitsPerStep) {
      sinceYield = 0;
      yield;
    }
  }
  return at === bytes.length ? bytes : bytes.slice(0, at);
}
