// The line of a history entry made a piece at a time: the very text of
// JSON.stringify and a line feed, with yields inside long lists (thousands
// of changes, a group of thousands of members), measured in UTF-8 on the
// way. A value without long lists inside is written by JSON.stringify in
// one call. The line stays in pieces, and is encoded a few pieces at a
// time, so that a line of megabytes is never joined or encoded in one step.

import type { Steps } from "../model";
import { utf8Length } from "./utf8Length";

/** Plain values of a list written by one call. */
const listRun = 1024;
/** Text gathered before it is measured and kept as one piece, in UTF-16
 * code units. */
const pieceUnits = 1 << 14;
/** Text made, or encoded, between two yields, in UTF-16 code units. */
const unitsPerStep = 1 << 15;
/** Counted for every call, so that a list of tiny values yields too. */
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

  /** Pieces end between tokens, so a surrogate pair is never cut, and
   * JSON.stringify escapes a lone one. */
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

function isPlain(value: unknown): boolean {
  return typeof value !== "object" || value === null;
}

/** A short list of plain values. */
function isShortPlainList(value: unknown[]): boolean {
  if (value.length > listRun) return false;
  for (let i = 0; i < value.length; i++) if (!isPlain(value[i])) return false;
  return true;
}

/** Whether JSON.stringify writes the value in one call: a plain value, a
 * short list of plain values, an object whose fields are those, and anything
 * that is not a plain object or list (its own `toJSON` then decides). */
function writtenAtOnce(value: unknown): boolean {
  if (isPlain(value)) return true;
  if (typeof (value as { toJSON?: unknown }).toJSON === "function") return true;
  if (Array.isArray(value)) return isShortPlainList(value);
  const prototype: unknown = Object.getPrototypeOf(value);
  if (prototype !== Object.prototype && prototype !== null) return true;
  const record = value as Record<string, unknown>;
  for (const key in record) {
    const field = record[key];
    if (isPlain(field)) continue;
    if (!Array.isArray(field) || !isShortPlainList(field)) return false;
  }
  return true;
}

function* writeList(out: LinePieces, list: readonly unknown[]): Steps<void> {
  out.write("[");
  for (let i = 0; i < list.length; ) {
    if (i > 0) out.write(",");
    if (isPlain(list[i])) {
      // A run of plain values in one call; JSON.stringify writes a missing
      // element, a function or a symbol as null, as it does inside the list.
      let end = i + 1;
      while (end < list.length && end - i < listRun && isPlain(list[end])) end++;
      const run = JSON.stringify(list.slice(i, end));
      out.write(run.slice(1, -1));
      i = end;
    } else {
      yield* writeValue(out, list[i]);
      i++;
    }
    if (out.passed) return;
    if (out.due()) yield;
  }
  out.write("]");
}

function* writeRecord(out: LinePieces, record: Record<string, unknown>): Steps<void> {
  out.write("{");
  let first = true;
  for (const key of Object.keys(record)) {
    const field = record[key];
    const atOnce = writtenAtOnce(field);
    // undefined for a field that JSON.stringify leaves out
    const text = atOnce ? JSON.stringify(field) : "";
    if (text === undefined) continue;
    out.write(first ? JSON.stringify(key) + ":" : "," + JSON.stringify(key) + ":");
    first = false;
    if (atOnce) out.write(text);
    else yield* writeValue(out, field);
    if (out.passed) return;
    if (out.due()) yield;
  }
  out.write("}");
}

/** A value that JSON.stringify writes as text (never undefined): inside a
 * list, and a field's value once it is known to be written. */
function* writeValue(out: LinePieces, value: unknown): Steps<void> {
  if (writtenAtOnce(value)) out.write(JSON.stringify(value) ?? "null");
  else if (Array.isArray(value)) yield* writeList(out, value);
  else yield* writeRecord(out, value as Record<string, unknown>);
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
