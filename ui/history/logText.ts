// The text of "history.jsonl": one entry per line, oldest first, every line
// ending in a line feed. Lines read back are checked before anything uses
// them; a bad line is skipped and counted.

import type { Steps } from "../model";
import { entryLine } from "./entrySize";
import { encodeTextSteps, jsonLinesSteps } from "./jsonSteps";
import { changeKinds, type HistoryChange, type HistoryEntry } from "./types";

const kindSet: ReadonlySet<unknown> = new Set(changeKinds);

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function isRecordState(value: unknown): boolean {
  return value === null || isObject(value);
}

function isCount(value: unknown): boolean {
  return Number.isSafeInteger(value) && (value as number) >= 0;
}

export function isValidChange(value: unknown): value is HistoryChange {
  return (
    isObject(value) &&
    typeof value.id === "string" &&
    kindSet.has(value.kind) &&
    Object.hasOwn(value, "before") &&
    Object.hasOwn(value, "after") &&
    isRecordState(value.before) &&
    isRecordState(value.after) &&
    !(value.before === null && value.after === null)
  );
}

/** Further keys stay as they are. The time has to be one the date functions
 * can read, and a summary has to hold three counts, since the history page
 * shows both. */
export function isValidEntry(value: unknown): value is HistoryEntry {
  if (!isObject(value)) return false;
  if (typeof value.id !== "string" || typeof value.label !== "string") return false;
  if (typeof value.at !== "string" || Number.isNaN(Date.parse(value.at))) return false;
  if (value.summary !== undefined) {
    const summary = value.summary;
    if (!isObject(summary) || !isCount(summary.contacts) || !isCount(summary.groups) || !isCount(summary.events)) return false;
  }
  const changes = value.changes;
  if (!Array.isArray(changes)) return false;
  for (const change of changes) if (!isValidChange(change)) return false;
  return true;
}

/** Entries newest first. Blank lines are ignored; lines that are not JSON or
 * not a well-formed entry are counted in `skipped`. */
export function parseHistory(text: string): { entries: HistoryEntry[]; skipped: number } {
  const entries: HistoryEntry[] = [];
  let skipped = 0;
  for (const line of text.split("\n")) {
    if (line.trim() === "") continue;
    let value: unknown;
    try {
      value = JSON.parse(line);
    } catch {
      skipped++;
      continue;
    }
    if (isValidEntry(value)) entries.push(value);
    else skipped++;
  }
  entries.reverse();
  return { entries, skipped };
}

/** The log text of a newest-first list, oldest first. */
export function serializeHistory(entries: readonly HistoryEntry[]): string {
  const lines: string[] = new Array<string>(entries.length);
  for (let i = 0; i < entries.length; i++) lines[i] = entryLine(entries[entries.length - 1 - i]);
  return lines.join("");
}

/** The bytes of `serializeHistory`, made and encoded a piece at a time, so
 * that a log of megabytes never holds the page in one step. */
export function* serializeHistorySteps(entries: readonly HistoryEntry[]): Steps<Uint8Array> {
  const oldestFirst = entries.slice().reverse();
  return yield* encodeTextSteps(yield* jsonLinesSteps(oldestFirst));
}
