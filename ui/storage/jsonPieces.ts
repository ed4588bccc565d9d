// The JSON of a whole database, compact for "data.json" or indented for the
// daily backups, made in slices and encoded a piece at a time: at 50,000
// contacts either takes the page more than half a second, which it must not
// spend in one go while the user works.

import { Utf8Pieces } from "../model";
import { pauseForPage, stepSliceMs, type Pause } from "./pageSlices";

/** The text one call of `JSON.stringify` should make, in UTF-16 code units:
 * a run of list elements is sized by the text of the run before, since
 * elements differ widely (a group may hold thousands of members). */
const runUnits = 1 << 16;
/** The most elements of a run: a list's first run holds one, and each
 * next at most twice as many as the one before. */
const mostRunElements = 4096;
/** The size of a piece, in bytes; only the last one is shorter. */
export const pieceBytes = 1 << 20;

/** `JSON.stringify(value)`, or with `indented` `JSON.stringify(value, null, 2)`. */
export type JsonForm = "compact" | "indented";

function isSerialised(value: unknown): boolean {
  return value !== undefined && typeof value !== "function" && typeof value !== "symbol";
}

/** Every line after the first moved right by `blanks`. A line break inside
 * JSON text always stands between tokens: strings hold theirs escaped. */
function shifted(text: string, blanks: string): string {
  return text.replaceAll("\n", "\n" + blanks);
}

interface Layout {
  /** A member's value, as it stands within the object. */
  value(value: unknown): string;
  /** Before each member, after the "{" or the ",". */
  member: string;
  colon: string;
  /** A run of list elements, as `JSON.stringify` gives the list of them,
   * without its brackets and moved in to stand within the object. */
  elements(list: string): string;
  /** Before each run of elements, after the "[" or the ",". */
  element: string;
  /** Before the "]" of a list, and before the "}" of the object. */
  listEnd: string;
  end: string;
}

const layouts: Record<JsonForm, Layout> = {
  compact: {
    value: (value) => JSON.stringify(value),
    member: "",
    colon: ":",
    elements: (list) => list.slice(1, -1),
    element: "",
    listEnd: "",
    end: "",
  },
  indented: {
    value: (value) => shifted(JSON.stringify(value, null, 2), "  "),
    member: "\n  ",
    colon: ": ",
    // "[\n  a,\n  b\n]" without its brackets, two levels further in.
    elements: (list) => shifted(list.slice(2, -2), "  "),
    element: "\n  ",
    listEnd: "\n  ",
    end: "\n",
  },
};

/** The pieces of the JSON text of a plain object, its lists a few elements
 * at a time. */
function* jsonTextPieces(record: Record<string, unknown>, form: JsonForm): Generator<string> {
  const layout = layouts[form];
  const indent = form === "indented" ? 2 : undefined;
  const keys = Object.keys(record).filter((key) => isSerialised(record[key]));
  if (keys.length === 0) {
    yield "{}";
    return;
  }
  for (let k = 0; k < keys.length; k++) {
    const key = keys[k];
    const value = record[key];
    const head = (k === 0 ? "{" : ",") + layout.member + JSON.stringify(key) + layout.colon;
    if (!Array.isArray(value) || value.length === 0) {
      yield head + layout.value(value);
      continue;
    }
    yield head + "[";
    let count = 1;
    for (let start = 0; start < value.length; ) {
      const run = value.slice(start, start + count);
      const list = JSON.stringify(run, null, indent);
      yield (start === 0 ? "" : ",") + layout.element + layout.elements(list);
      start += run.length;
      const fitting = Math.max(1, Math.round((run.length * runUnits) / list.length));
      count = Math.min(mostRunElements, 2 * run.length, fitting);
    }
    yield layout.listEnd + "]";
  }
  yield layout.end + "}";
}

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
  // JSON text holds no lone surrogate, so the pieces join to the text
  // encoded in one go.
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
