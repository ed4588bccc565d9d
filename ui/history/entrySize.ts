// Sizes of history entries. A size is the UTF-8 length of the entry's line:
// its compact JSON text followed by one line feed, the same text that goes
// into the log.

import type { RecordCounts } from "../model";
import { historyAvatarFiles } from "./avatarFiles";
import type { HistoryChange, HistoryEntry, TrimResult } from "./types";

/** The log may grow up to this size. */
export const historyMaxBytes = 20 * 1024 * 1024;
/** A log that has to be cut is cut down to this, so the next cut is due only
 * after about 2 MiB of new entries. */
export const historyTrimBytes = historyMaxBytes - 2 * 1024 * 1024;
/** An entry whose line is longer is kept only as counts. */
export const historyEntryMaxBytes = 2 * 1024 * 1024;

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

/** Compact JSON (keys in the value's order, non-ASCII unescaped, fields
 * without a value left out) and a line feed. */
export function entryLine(entry: HistoryEntry): string {
  return JSON.stringify(entry) + "\n";
}

// Entries are never changed once made, so each line is measured at most once.
const lineSizes = new WeakMap<HistoryEntry, number>();

/** The UTF-8 size of the entry's line. */
export function entryBytes(entry: HistoryEntry): number {
  let size = lineSizes.get(entry);
  if (size === undefined) {
    size = utf8Length(entryLine(entry));
    lineSizes.set(entry, size);
  }
  return size;
}

export function countChanges(changes: readonly HistoryChange[]): RecordCounts {
  const counts: RecordCounts = { contacts: 0, groups: 0, events: 0 };
  for (const change of changes) {
    if (change.kind === "contact") counts.contacts++;
    else if (change.kind === "group") counts.groups++;
    else counts.events++;
  }
  return counts;
}

export interface FittedEntry {
  /** the entry itself, or its shrunk form */
  entry: HistoryEntry;
  /** its line, for the log */
  line: string;
  bytes: number;
}

/** At most the length of the value's compact JSON text: its texts, keys and
 * punctuation without any escapes, a number as one digit. */
function jsonLengthAtLeast(value: unknown): number {
  switch (typeof value) {
    case "string":
      return value.length + 2;
    case "number":
      return 1;
    case "boolean":
      return 4;
    case "object": {
      if (value === null) return 4;
      let length = 1;
      if (Array.isArray(value)) {
        for (const element of value) length += jsonLengthAtLeast(element) + 1;
        return length + (value.length === 0 ? 1 : 0);
      }
      let fields = 0;
      for (const key in value) {
        const field = (value as Record<string, unknown>)[key];
        if (field === undefined || typeof field === "function") continue;
        length += key.length + 3 + jsonLengthAtLeast(field) + 1;
        fields++;
      }
      return length + (fields === 0 ? 1 : 0);
    }
    default:
      return 0;
  }
}

/** Whether the changes alone already pass the limit. The line holds each
 * change's text, and a UTF-8 text is never shorter than its UTF-16 length,
 * so the entry is then too large: a bulk change of thousands of contacts is
 * known so after about the limit's worth of them, without making its line. */
function changesPass(changes: readonly HistoryChange[], limit: number): boolean {
  let length = 0;
  for (const change of changes) {
    length += jsonLengthAtLeast(change);
    if (length > limit) return true;
  }
  return false;
}

/** The entry kept only as counts, with the photo names of its changes. */
function countsOnly(entry: HistoryEntry): HistoryEntry {
  const shrunk: HistoryEntry = { id: entry.id, at: entry.at, label: entry.label, changes: [], summary: countChanges(entry.changes) };
  const avatarFiles = historyAvatarFiles([entry]);
  if (avatarFiles.length > 0) shrunk.avatarFiles = avatarFiles;
  return shrunk;
}

/** Serialises the entry once, and shrinks it to counts when its line would
 * pass `historyEntryMaxBytes`. */
export function fitEntry(entry: HistoryEntry): FittedEntry {
  const tooLarge = changesPass(entry.changes, historyEntryMaxBytes);
  let line = tooLarge ? "" : entryLine(entry);
  let bytes = tooLarge ? Infinity : utf8Length(line);
  if (bytes > historyEntryMaxBytes) {
    entry = countsOnly(entry);
    line = entryLine(entry);
    bytes = utf8Length(line);
  }
  lineSizes.set(entry, bytes);
  return { entry, line, bytes };
}

export function shrinkEntry(entry: HistoryEntry): HistoryEntry {
  return fitEntry(entry).entry;
}

/** False for an entry that was kept only as counts. */
export function canRevert(entry: HistoryEntry): boolean {
  return entry.changes.length > 0;
}

/** The longest newest-first run of entries whose lines fit within the limit
 * (the limit included). Once one entry does not fit, it and every older one
 * are dropped, even when a smaller older one would still fit. */
export function trimEntries(entries: readonly HistoryEntry[], limit: number = historyMaxBytes): TrimResult {
  let bytes = 0;
  let kept = entries.length;
  for (let i = 0; i < entries.length; i++) {
    const size = entryBytes(entries[i]);
    if (bytes + size > limit) {
      kept = i;
      break;
    }
    bytes += size;
  }
  return { entries: entries.slice(0, kept), bytes, dropped: entries.length - kept };
}
