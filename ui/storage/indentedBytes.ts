// The indented JSON of a whole database, made in slices: at 50,000 contacts
// it takes the page more than half a second, which it must not spend in one
// piece while the user works.

const encoder = new TextEncoder();

/** Gives the page its turn (input, rendering) before the next slice. */
export type Pause = () => Promise<void>;

const pauseForPage: Pause = () => new Promise((resolve) => setTimeout(resolve, 0));

/** How long one slice may run, in milliseconds. */
const sliceMs = 8;
/** List elements serialised by one call of `JSON.stringify`. */
const elementsAtOnce = 256;
/** Text gathered into one piece before it is encoded, in UTF-16 code units. */
const pieceUnits = 1 << 20;

function isSerialised(value: unknown): boolean {
  return value !== undefined && typeof value !== "function" && typeof value !== "symbol";
}

/** Every line after the first moved right by `blanks`. A line break inside
 * JSON text always stands between tokens: strings hold theirs escaped. */
function shifted(text: string, blanks: string): string {
  return text.replaceAll("\n", "\n" + blanks);
}

/** The pieces of `JSON.stringify(record, null, 2)` of a plain object, its
 * lists a few elements at a time. */
function* indentedPieces(record: Record<string, unknown>): Generator<string> {
  const keys = Object.keys(record).filter((key) => isSerialised(record[key]));
  if (keys.length === 0) {
    yield "{}";
    return;
  }
  for (let k = 0; k < keys.length; k++) {
    const key = keys[k];
    const value = record[key];
    const head = (k === 0 ? "{\n  " : ",\n  ") + JSON.stringify(key) + ": ";
    if (!Array.isArray(value) || value.length === 0) {
      yield head + shifted(JSON.stringify(value, null, 2), "  ");
      continue;
    }
    yield head + "[";
    for (let start = 0; start < value.length; start += elementsAtOnce) {
      // "[\n  a,\n  b\n]" without its brackets, two levels further in.
      const list = JSON.stringify(value.slice(start, start + elementsAtOnce), null, 2);
      yield (start === 0 ? "\n  " : ",\n  ") + shifted(list.slice(2, -2), "  ");
    }
    yield "\n  ]";
  }
  yield "\n}";
}

/** The UTF-8 bytes of `JSON.stringify(record, null, 2)` in pieces of about a
 * MiB, each of whole characters: joined they are the bytes of the text
 * encoded in one go. Made in slices with a pause between them. */
export async function indentedJsonPieces(record: Record<string, unknown>, pause: Pause = pauseForPage): Promise<Uint8Array[]> {
  const pieces: Uint8Array[] = [];
  let pending: string[] = [];
  let pendingUnits = 0;
  const encodePending = (): void => {
    if (pendingUnits === 0) return;
    // JSON text holds no lone surrogate, so no character is split here.
    pieces.push(encoder.encode(pending.join("")));
    pending = [];
    pendingUnits = 0;
  };
  let sliceStart = performance.now();
  for (const text of indentedPieces(record)) {
    pending.push(text);
    pendingUnits += text.length;
    if (pendingUnits >= pieceUnits) encodePending();
    if (performance.now() - sliceStart < sliceMs) continue;
    await pause();
    sliceStart = performance.now();
  }
  encodePending();
  return pieces;
}
