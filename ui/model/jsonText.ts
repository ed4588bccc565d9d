// The JSON text of a value made a piece at a time: joined, the pieces are
// the very text of JSON.stringify, compact or indented. A database of 50,000
// contacts, or a history entry with a group of 50,000 members, takes far too
// long for one call; small values and runs of list elements are still
// written by one call each, which is much faster than going field by field.

/** `JSON.stringify(value)`, or with "indented" `JSON.stringify(value, null, 2)`. */
export type JsonForm = "compact" | "indented";

/** About the text one call of `JSON.stringify` should make, in UTF-16 code
 * units. A value estimated larger is written a member or a run at a time.
 * Runs of twice the text made the save of 50,000 contacts slower, not faster. */
const runUnits = 1 << 15;
/** The most elements of a run, however small they are. */
const mostRunElements = 4096;
/** What each value adds to the estimate of a text, beside a string's own
 * length and a key's. */
const valueUnits = 8;

/** `left` less the estimated size of the value's text, negative as soon as
 * it passes `left`: the walk ends there, so its cost stays bounded. */
function unitsLeft(value: unknown, left: number): number {
  left -= valueUnits;
  if (typeof value === "string") return left - value.length;
  if (typeof value !== "object" || value === null || left < 0) return left;
  if (Array.isArray(value)) {
    if (value.length * valueUnits > left) return -1;
    for (let i = 0; i < value.length && left >= 0; i++) left = unitsLeft(value[i], left);
    return left;
  }
  const record = value as Record<string, unknown>;
  for (const key in record) {
    left = unitsLeft(record[key], left - key.length);
    if (left < 0) return left;
  }
  return left;
}

/** A list, or an object that JSON.stringify writes as its own fields: not one
 * that writes itself (`toJSON`, a boxed value, a class's instance). */
function isPlainContainer(value: object): boolean {
  if (typeof (value as { toJSON?: unknown }).toJSON === "function") return false;
  if (Array.isArray(value)) return true;
  const prototype: unknown = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
}

/** Whether the value is written a member or a run at a time. */
function isLarge(value: unknown): value is object {
  return typeof value === "object" && value !== null && unitsLeft(value, runUnits) < 0 && isPlainContainer(value);
}

class JsonTextWriter {
  private readonly indented: boolean;
  /** The large values being written, to refuse a circle as JSON.stringify does. */
  private readonly open = new Set<object>();

  constructor(form: JsonForm) {
    this.indented = form === "indented";
  }

  /** The start of a line at `depth`, or nothing for the compact form. */
  private lineAt(depth: number): string {
    return this.indented ? "\n" + "  ".repeat(depth) : "";
  }

  /** The value's text as it stands at `depth`, or undefined where JSON
   * leaves the value out. A line break inside JSON text always stands
   * between tokens: strings hold theirs escaped. */
  private text(value: unknown, depth: number): string | undefined {
    if (!this.indented) return JSON.stringify(value);
    const text = JSON.stringify(value, null, 2);
    return depth === 0 || text === undefined ? text : text.replaceAll("\n", this.lineAt(depth));
  }

  *value(value: unknown, depth: number): Generator<string, void, void> {
    if (isLarge(value)) {
      yield* this.large(value, depth);
      return;
    }
    const text = this.text(value, depth);
    if (text !== undefined) yield text;
  }

  private *large(value: object, depth: number): Generator<string, void, void> {
    if (this.open.has(value)) throw new TypeError("Converting circular structure to JSON");
    this.open.add(value);
    if (Array.isArray(value)) yield* this.list(value, depth);
    else yield* this.record(value as Record<string, unknown>, depth);
    this.open.delete(value);
  }

  /** A large list: runs of elements estimated at about `runUnits`, one
   * call each, and each element estimated larger by itself. */
  private *list(list: readonly unknown[], depth: number): Generator<string, void, void> {
    const closing = this.lineAt(depth);
    yield "[";
    for (let start = 0; start < list.length; ) {
      let left = runUnits;
      let stop = start;
      for (; stop < list.length && stop - start < mostRunElements; stop++) {
        const element = list[stop];
        // A list of ids is the most common one: its strings without a call.
        const after = typeof element === "string" ? left - valueUnits - element.length : unitsLeft(element, left);
        if (after < 0) break;
        left = after;
      }
      const separator = start === 0 ? "" : ",";
      if (stop > start) {
        // JSON.stringify writes a hole, a function or a symbol as null here,
        // as it does inside the whole list.
        const text = this.text(list.slice(start, stop), depth) as string;
        // The run's elements without the brackets around them.
        yield separator + text.slice(1, -1 - closing.length);
        start = stop;
        continue;
      }
      const element = list[start];
      const lead = separator + this.lineAt(depth + 1);
      if (lead !== "") yield lead;
      if (typeof element === "object" && element !== null && isPlainContainer(element)) yield* this.large(element, depth + 1);
      else yield this.text(element, depth + 1) ?? "null";
      start++;
    }
    yield closing + "]";
  }

  /** A large object: a member at a time. */
  private *record(record: Record<string, unknown>, depth: number): Generator<string, void, void> {
    const colon = this.indented ? ": " : ":";
    let members = 0;
    for (const key of Object.keys(record)) {
      const value = record[key];
      const head = (members === 0 ? "{" : ",") + this.lineAt(depth + 1) + JSON.stringify(key) + colon;
      if (isLarge(value)) {
        yield head;
        yield* this.large(value, depth + 1);
      } else {
        const text = this.text(value, depth + 1);
        if (text === undefined) continue;
        yield head + text;
      }
      members++;
    }
    yield members === 0 ? "{}" : this.lineAt(depth) + "}";
  }
}

/** The pieces of `JSON.stringify(value)` (or, indented, of
 * `JSON.stringify(value, null, 2)`), with its key order, escapes and left-out
 * values; none for a value it gives no text for. Each piece takes at most one
 * call of JSON.stringify, on a value whose text is estimated at no more than
 * `runUnits` unless it cannot be parted (a long string, a value with its own
 * `toJSON`); pieces end between tokens, so never inside a surrogate pair. A
 * value's `toJSON` is handed the key "", or its index within its run, as in a
 * call on the value itself. */
export function* jsonTextPieces(value: unknown, form: JsonForm = "compact"): Generator<string, void, void> {
  yield* new JsonTextWriter(form).value(value, 0);
}
