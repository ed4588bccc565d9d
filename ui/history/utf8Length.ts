// The size of a text in UTF-8, without encoding it.

import type { Steps } from "../model";

// Runs of characters outside ASCII; everything else is one byte each. The
// lines are mostly ASCII (ids, times, keys), so the scan skips most of them.
const nonAscii = /[^\x00-\x7f]+/g;

/** Bytes of the text in UTF-8; a lone surrogate counts as U+FFFD (3 bytes),
 * as the encoder writes it. */
export function utf8Length(text: string): number {
  let bytes = text.length;
  nonAscii.lastIndex = 0;
  let run: RegExpExecArray | null;
  while ((run = nonAscii.exec(text)) !== null) {
    const units = run[0];
    const length = units.length;
    for (let i = 0; i < length; i++) {
      const unit = units.charCodeAt(i);
      if (unit < 0x800) {
        bytes += 1;
        continue;
      }
      if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < length) {
        const next = units.charCodeAt(i + 1);
        if (next >= 0xdc00 && next <= 0xdfff) {
          // two units, four bytes
          bytes += 2;
          i++;
          continue;
        }
      }
      bytes += 2;
    }
  }
  return bytes;
}

/** `utf8Length` of a long text, measured a part at a time. */
export function* utf8LengthSteps(text: string, partUnits: number = 1 << 18): Steps<number> {
  let bytes = 0;
  for (let start = 0; start < text.length; ) {
    let end = Math.min(text.length, start + partUnits);
    // A surrogate pair stays within one part.
    const last = text.charCodeAt(end - 1);
    if (end < text.length && last >= 0xd800 && last <= 0xdbff) end++;
    bytes += utf8Length(text.slice(start, end));
    start = end;
    if (start < text.length) yield;
  }
  return bytes;
}
