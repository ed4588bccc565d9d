// The change history of the running program: the entries of the log, newest
// first, and the log's tracked size. The log is read once at start; every
// change after that appends one line, and the log is rewritten only when it
// would pass its limit.

import { create } from "zustand";
import { newId, nowIso, runInSlices, type Database, type Steps } from "../model";
import { diffDatabases } from "./diff";
import {
  entryBytes,
  fitEntry,
  fitEntrySteps,
  historyEntryMaxBytes,
  historyMaxBytes,
  historyTrimBytes,
  measureEntriesSteps,
  trimEntries,
  type FittedEntry,
} from "./entrySize";
import { errorMessage } from "./errorMessage";
import { appendHistoryEntry, deleteHistoryFile, readHistoryFile, rewriteHistoryFile } from "./historyFile";
import type { HistoryChange, HistoryEntry, HistoryReadResult } from "./types";
import { historyWriteChain, onHistoryWriteFailure, queueHistoryWrite } from "./writeQueue";

export interface HistoryStore {
  /** newest first */
  entries: HistoryEntry[];
  /** The tracked size of the log. Entries recorded before the log has been
   * read count only once the read has merged them. */
  bytes: number;
  /** The log has been read, or reading it has failed. Never false again. */
  ready: boolean;
  /** Unreadable lines found when the log was read. */
  skipped: number;
  /** The last failure to read or write the log, until dismissed. */
  error: string | null;

  /** Reads the log once; never fails. */
  init(): Promise<void>;
  /** Appends an entry for the change, or nothing when no contact, group or
   * event differs. The file work is queued, not awaited. `changes`, when
   * given, is the difference of the two, worked out ahead; `fitted`, when
   * given, is its entry with this label, made and fitted ahead
   * (`fitEntrySteps`). */
  record(label: string, before: Database, after: Database, changes?: HistoryChange[], fitted?: FittedEntry): void;
  /** Empties the history and deletes the log; completes once every write
   * queued so far has run. */
  clear(): Promise<void>;
  dismissError(): void;
}

/** Set while `init` is reading the log. */
let historyInitStarted = false;
/** Counts the calls of `clear`, so that a read that was under way when the
 * history was cleared is not taken in afterwards. */
let clearCount = 0;

const emptyLog: HistoryReadResult = { entries: [], skipped: 0, bytes: 0 };

/** The store's `error` for a change whose entry stays too large even as
 * counts (a label of megabytes): it is not logged, and the log keeps what
 * it holds. */
export const entryTooLargeMessage = "eine Änderung war selbst als Notiz zu groß für den Verlauf";

function newEntry(label: string, changes: HistoryChange[]): HistoryEntry {
  return { id: newId(), at: nowIso(), label, changes };
}

/** The entry that `record` makes of the changes under this label, made and
 * fitted a piece at a time, for a change worked out in slices; null when
 * there are no changes. */
export function* recordedEntrySteps(label: string, changes: HistoryChange[]): Steps<FittedEntry | null> {
  if (changes.length === 0) return null;
  return yield* fitEntrySteps(newEntry(label, changes));
}

function sizeOf(entries: readonly HistoryEntry[]): number {
  let bytes = 0;
  for (const entry of entries) bytes += entryBytes(entry);
  return bytes;
}

export const useHistoryStore = create<HistoryStore>()((set, get) => ({
  entries: [],
  bytes: 0,
  ready: false,
  skipped: 0,
  error: null,

  async init() {
    if (get().ready || historyInitStarted) return;
    historyInitStarted = true;
    const clearsBeforeRead = clearCount;
    try {
      let log: HistoryReadResult;
      try {
        log = await readHistoryFile();
      } catch (error) {
        // A clear during the read may itself have made the read fail.
        if (clearCount === clearsBeforeRead) {
          console.error("Verlauf konnte nicht gelesen werden:", error);
          // The entries recorded meanwhile are on their way into the file and
          // count toward its size from now on.
          set({ ready: true, error: errorMessage(error), bytes: sizeOf(get().entries) });
          return;
        }
        log = emptyLog;
      }
      // The log that was read has been deleted meanwhile; only what was
      // recorded since the clear is left.
      if (clearCount !== clearsBeforeRead) log = emptyLog;
      if (log.entries.length > 0 && (get().entries.length > 0 || log.bytes > historyMaxBytes)) {
        // The trim below needs the size of every line.
        await runInSlices(measureEntriesSteps(log.entries));
        if (clearCount !== clearsBeforeRead) log = emptyLog;
      }

      // Until now every recorded entry stood in front of `entries` and was
      // queued for appending, so the read may or may not hold it.
      const early = get().entries;
      if (early.length === 0 && log.bytes <= historyMaxBytes) {
        set({ entries: log.entries, bytes: log.bytes, skipped: log.skipped, ready: true });
        return;
      }
      const earlyIds = new Set(early.map((entry) => entry.id));
      const merged = early.concat(log.entries.filter((entry) => !earlyIds.has(entry.id)));
      const trim = trimEntries(merged, historyTrimBytes);
      set({ entries: trim.entries, bytes: trim.bytes, skipped: log.skipped, ready: true });
      // Rewritten also when the trim dropped nothing: a log can be too large
      // by its unreadable lines alone, and those stay in the file until it is
      // rewritten.
      queueHistoryWrite(() => rewriteHistoryFile(trim.entries));
    } finally {
      historyInitStarted = false;
    }
  },

  record(label, before, after, prepared, fitted) {
    const changes = prepared ?? diffDatabases(before, after);
    if (changes.length === 0) return;
    const { entry, line } = fitted ?? fitEntry(newEntry(label, changes));
    const { bytes } = line;
    if (bytes > historyEntryMaxBytes) {
      // Taken in, it would cut every older entry from the log.
      console.error("Verlauf konnte nicht geschrieben werden:", entryTooLargeMessage);
      set({ error: entryTooLargeMessage });
      return;
    }
    const state = get();
    if (!state.ready) {
      set({ entries: [entry, ...state.entries] });
      queueHistoryWrite(() => appendHistoryEntry(entry, line));
      return;
    }
    const grown = state.bytes + bytes;
    if (grown <= historyMaxBytes) {
      set({ entries: [entry, ...state.entries], bytes: grown });
      queueHistoryWrite(() => appendHistoryEntry(entry, line));
      return;
    }
    // At most 2 MiB, the new entry always survives the cut.
    const trim = trimEntries([entry, ...state.entries], historyTrimBytes);
    set({ entries: trim.entries, bytes: trim.bytes });
    queueHistoryWrite(() => rewriteHistoryFile(trim.entries));
  },

  async clear() {
    clearCount++;
    set({ entries: [], bytes: 0, skipped: 0 });
    queueHistoryWrite(deleteHistoryFile);
    await historyWriteChain;
  },

  dismissError() {
    set({ error: null });
  },
}));

onHistoryWriteFailure((message) => useHistoryStore.setState({ error: message }));
