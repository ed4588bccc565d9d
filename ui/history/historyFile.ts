// "history.jsonl" in the application data folder, and its companion
// "history.jsonl.tmp", which exists only while the log is being replaced.

import * as fs from "../bridge/fs";
import { runInSlices } from "../model";
import { entryLine } from "./entrySize";
import { encodeTextSteps, type MeasuredText } from "./jsonSteps";
import { parseHistory, serializeHistorySteps } from "./logText";
import type { HistoryEntry, HistoryReadResult } from "./types";
import { utf8LengthSteps } from "./utf8Length";

export const historyFile = "history.jsonl";
export const historyTmpFile = "history.jsonl.tmp";

/** Text of the log parsed at a time before the page gets its turn again, in
 * UTF-16 code units: a full log of 20 MiB takes the page about half a
 * second, which it must not spend in one piece at start. */
const parseSliceUnits = 1 << 18;

const pauseForPage = (): Promise<void> => new Promise((resolve) => setTimeout(resolve, 0));

/** `parseHistory` of the whole text, parsed a slice of whole lines at a time
 * with a pause between the slices. */
export async function parseHistoryInSlices(
  text: string,
  pause: () => Promise<void> = pauseForPage,
): Promise<{ entries: HistoryEntry[]; skipped: number }> {
  const slices: HistoryEntry[][] = [];
  let skipped = 0;
  for (let start = 0; start < text.length; ) {
    if (start > 0) await pause();
    const lineEnd = text.indexOf("\n", start + parseSliceUnits);
    const end = lineEnd < 0 ? text.length : lineEnd + 1;
    const part = parseHistory(text.slice(start, end));
    slices.push(part.entries);
    skipped += part.skipped;
    start = end;
  }
  // Each slice is newest first; the later slices hold the newer lines.
  return { entries: slices.reverse().flat(), skipped };
}

/** Creates the application data folder when it does not exist. */
export async function ensureHistoryDir(): Promise<void> {
  if (!(await fs.exists(""))) await fs.mkdir("", { recursive: true });
}

/** A missing log is an empty history. `bytes` is the size of the whole text,
 * blank and unreadable lines included. */
export async function readHistoryFile(): Promise<HistoryReadResult> {
  await ensureHistoryDir();
  if (!(await fs.exists(historyFile))) return { entries: [], skipped: 0, bytes: 0 };
  const text = await fs.readTextFile(historyFile);
  const { entries, skipped } = await parseHistoryInSlices(text);
  return { entries, skipped, bytes: await runInSlices(utf8LengthSteps(text)) };
}

/** `line` is the entry's line when the caller has it already; it is
 * encoded in slices. */
export async function appendHistoryEntry(entry: HistoryEntry, line?: MeasuredText): Promise<void> {
  await ensureHistoryDir();
  if (line === undefined) await fs.writeTextFile(historyFile, entryLine(entry), { append: true });
  else await fs.writeTextBytes(historyFile, await runInSlices(encodeTextSteps(line)), { append: true });
}

/** `appendHistoryEntry` behind a line feed of its own: an append that
 * failed on a full disk may have left a line cut short, which so stays a
 * line of its own, skipped when read, instead of swallowing this one. */
export async function appendHistoryEntryOnNewLine(entry: HistoryEntry): Promise<void> {
  await ensureHistoryDir();
  await fs.writeTextFile(historyFile, "\n" + entryLine(entry), { append: true });
}

/** Replaces the log in one step: until the rename, the old log stays whole.
 * Its text is made in slices. A failed rewrite takes its temporary file
 * with it, so that it holds no room on a full disk. */
export async function rewriteHistoryFile(entries: readonly HistoryEntry[]): Promise<void> {
  await ensureHistoryDir();
  try {
    await fs.writeTextBytes(historyTmpFile, await runInSlices(serializeHistorySteps(entries)));
    await fs.rename(historyTmpFile, historyFile);
  } catch (error) {
    try {
      if (await fs.exists(historyTmpFile)) await fs.remove(historyTmpFile);
    } catch {
      // The rewrite's own failure is the one to report.
    }
    throw error;
  }
}

/** A left-over temporary file is left alone; the next rewrite replaces it. */
export async function deleteHistoryFile(): Promise<void> {
  if (await fs.exists(historyFile)) await fs.remove(historyFile);
}
