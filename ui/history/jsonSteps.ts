// The line of a history entry made a piece at a time: the UTF-8 bytes of
// the very text of JSON.stringify and a line feed, with yields inside long
// lists (thousands of changes, a group of thousands of members). A value
// without long lists inside is written by JSON.stringify in one call. The
// text is encoded as it is made, so the size is known on the way and
// neither joining nor encoding a text of megabytes takes one long step.

import type { Steps } from "../model";

/** Plain values of a list written by one call. */
const listRun = 1024;
/** Text gathered before it is encoded, in UTF-16 code units. */
const pieceUnits = 1 << 14;
/** Text made between two yields, in UTF-16 code units. */
const unitsPerStep = 1 << 15;
/** Counted for every call, so that a list of tiny values yields too. */
const unitsPerCall = 16;

const encoder = new TextEncoder();

class LineBytes {
  private buffer = new Uint8Array(1 << 16);
  private pending = "";
  /** Bytes encoded so far; the pending text is not in it. */
  length = 0;
  sinceYield = 0;

  constructor(private readonly limit: number) {}

  write(text: string): void {
    this.pending += text;
    this.sinceYield += text.length + unitsPerCall;
    if (this.pending.length >= pieceUnits) this.encodePending();
  }

  /** The pending text ends between tokens, so a surrogate pair is never cut,
   * and JSON.stringify escapes a lone one. */
  encodePending(): void {
    const text = this.pending;
    if (text === "") return;
    this.pending = "";
    const room = this.length + text.length * 3;
    if (room > this.buffer.length) {
      const grown = new Uint8Array(Math.max(room, this.buffer.length * 2));
      grown.set(this.buffer.subarray(0, this.length));
      this.buffer = grown;
    }
    this.length += encoder.encodeInto(text, this.buffer.subarray(this.length)).written;
  }

  get passed(): boolean {
    return this.length > this.limit;
  }

  /** Whether to yield now; resets the count when it says so. */
  due(): boolean {
    if (this.sinceYield < unitsPerStep) return false;
    this.sinceYield = 0;
    return true;
  }

  finish(): Uint8Array {
    this.encodePending();
    return this.buffer.slice(0, this.length);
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

function* writeList(out: LineBytes, list: readonly unknown[]): Steps<void> {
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

function* writeRecord(out: LineBytes, record: Record<string, unknown>): Steps<void> {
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
function* writeValue(out: LineBytes, value: unknown): Steps<void> {
  if (writtenAtOnce(value)) out.write(JSON.stringify(value) ?? "null");
  else if (Array.isArray(value)) yield* writeList(out, value);
  else yield* writeRecord(out, value as Record<string, unknown>);
}

/** The UTF-8 bytes of JSON.stringify(value) followed by a line feed, or
 * null as soon as they pass `limit`. */
export function* jsonLineSteps(value: object, limit: number = Infinity): Steps<Uint8Array | null> {
  const out = new LineBytes(limit);
  yield* writeValue(out, value);
  if (out.passed) return null;
  out.write("\n");
  const line = out.finish();
  return line.length > limit ? null : line;
}
