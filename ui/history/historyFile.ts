// "history.jsonl" in the application data folder, and its companion
// "history.jsonl.tmp", which exists only while the log is being replaced.

import * as fs from "../bridge/fs";
import { entryLine, utf8Length } from "./entrySize";
import { parseHistory, serializeHistory } from "./logText";
import type { HistoryEntry, HistoryReadResult } from "./types";

export const historyFile = "history.jsonl";
export const historyTmpFile = "history.jsonl.tmp";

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
  const { entries, skipped } = parseHistory(text);
  return { entries, skipped, bytes: utf8Length(text) };
}

/** `line` is the entry's line when the caller has it already. */
export async function appendHistoryEntry(entry: HistoryEntry, line: string = entryLine(entry)): Promise<void> {
  await ensureHistoryDir();
  await fs.writeTextFile(historyFile, line, { append: true });
}

/** Replaces the log in one step: until the rename, the old log stays whole. */
export async function rewriteHistoryFile(entries: readonly HistoryEntry[]): Promise<void> {
  await ensureHistoryDir();
  await fs.writeTextFile(historyTmpFile, serializeHistory(entries));
  await fs.rename(historyTmpFile, historyFile);
}

/** A left-over temporary file is left alone; the next rewrite replaces it. */
export async function deleteHistoryFile(): Promise<void> {
  if (await fs.exists(historyFile)) await fs.remove(historyFile);
}
