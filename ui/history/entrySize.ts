// Sizes of history entries. A size is the UTF-8 length of the entry's line:
// its compact JSON text followed by one line feed, the same text that goes
// into the log.

import { runNow, type RecordCounts, type Steps } from "../model";
import { addChangeAvatarFiles, addKeptAvatarFiles } from "./avatarFiles";
import { jsonLineSteps, type MeasuredText } from "./jsonSteps";
import type { HistoryChange, HistoryEntry, TrimResult } from "./types";
import { utf8Length } from "./utf8Length";

export { utf8Length };

/** The log may grow up to this size. */
export const historyMaxBytes = 20 * 1024 * 1024;
/** A log that has to be cut is cut down to this, so the next cut is due only
 * after about 2 MiB of new entries. */
export const historyTrimBytes = historyMaxBytes - 2 * 1024 * 1024;
/** An entry whose line is longer is kept only as counts. */
export const historyEntryMaxBytes = 2 * 1024 * 1024;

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

/** Changes looked at between two yields while an entry is fitted. */
const changesPerStep = 500;

function countInto(counts: RecordCounts, changes: readonly HistoryChange[], from: number, to: number): void {
  for (let i = from; i < to; i++) {
    const kind = changes[i].kind;
    if (kind === "contact") counts.contacts++;
    else if (kind === "group") counts.groups++;
    else counts.events++;
  }
}

export function countChanges(changes: readonly HistoryChange[]): RecordCounts {
  const counts: RecordCounts = { contacts: 0, groups: 0, events: 0 };
  countInto(counts, changes, 0, changes.length);
  return counts;
}

export interface FittedEntry {
  /** the entry itself, or its shrunk form */
  entry: HistoryEntry;
  /** its line for the log */
  line: MeasuredText;
}

/** Measures the lines of the entries whose size is not known yet, a piece
 * at a time, so that a trim later finds them measured instead of making
 * megabytes of lines in one go. */
export function* measureEntriesSteps(entries: readonly HistoryEntry[]): Steps<void> {
  for (const entry of entries) {
    if (lineSizes.has(entry)) continue;
    // Without a limit there is always a line.
    lineSizes.set(entry, ((yield* jsonLineSteps(entry)) as MeasuredText).bytes);
    yield;
  }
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
        // Texts inline: a group's list of thousands of member ids.
        for (const element of value) length += (typeof element === "string" ? element.length + 2 : jsonLengthAtLeast(element)) + 1;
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
function* changesPassSteps(changes: readonly HistoryChange[], limit: number): Steps<boolean> {
  let length = 0;
  for (let i = 0; i < changes.length; i++) {
    length += jsonLengthAtLeast(changes[i]);
    if (length > limit) return true;
    if (i % changesPerStep === changesPerStep - 1) yield;
  }
  return false;
}

/** The entry kept only as counts, with the photo names of its changes. */
function* countsOnlySteps(entry: HistoryEntry): Steps<HistoryEntry> {
  const { changes } = entry;
  const summary: RecordCounts = { contacts: 0, groups: 0, events: 0 };
  const avatarFiles = new Set<string>();
  addKeptAvatarFiles(avatarFiles, entry);
  for (let from = 0; from < changes.length; from += changesPerStep) {
    if (from > 0) yield;
    const to = Math.min(changes.length, from + changesPerStep);
    countInto(summary, changes, from, to);
    addChangeAvatarFiles(avatarFiles, changes, from, to);
  }
  const shrunk: HistoryEntry = { id: entry.id, at: entry.at, label: entry.label, changes: [], summary };
  if (avatarFiles.size > 0) shrunk.avatarFiles = [...avatarFiles];
  return shrunk;
}

function fitted(entry: HistoryEntry, line: MeasuredText): FittedEntry {
  lineSizes.set(entry, line.bytes);
  return { entry, line };
}

/** Makes the entry's line a piece at a time, and shrinks the entry to counts
 * when the line would pass `historyEntryMaxBytes`. */
export function* fitEntrySteps(entry: HistoryEntry): Steps<FittedEntry> {
  const tooLarge = yield* changesPassSteps(entry.changes, historyEntryMaxBytes);
  const whole = tooLarge ? null : yield* jsonLineSteps(entry, historyEntryMaxBytes);
  if (whole !== null) return fitted(entry, whole);
  const shrunk = yield* countsOnlySteps(entry);
  // Without a limit there is always a line.
  return fitted(shrunk, (yield* jsonLineSteps(shrunk)) as MeasuredText);
}

/** `fitEntrySteps` in one go. */
export function fitEntry(entry: HistoryEntry): FittedEntry {
  return runNow(fitEntrySteps(entry));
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
