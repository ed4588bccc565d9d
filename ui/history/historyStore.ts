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
import { appendHistoryEntry, appendHistoryEntryOnNewLine, deleteHistoryFile, readHistoryFile, rewriteHistoryFile } from "./historyFile";
import type { MeasuredText } from "./jsonSteps";
import type { HistoryChange, HistoryEntry, HistoryReadResult } from "./types";
import { historyWriteChain, onHistoryWriteFailure, queueHistoryWrite } from "./writeQueue";

/** What the log is short of after a write failed (a full disk). */
export interface UnwrittenLog {
  /** The failure that left it short. */
  error: string;
  /** The entries whose appends have waited since, oldest first. */
  entries: HistoryEntry[];
  /** A rewrite or the deletion failed, so only a rewrite catches it up. */
  rewrite: boolean;
}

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
  /** Set while a failed write has left the log short of entries. Later
   * appends wait behind it, so that the log keeps its order; `catchUp`
   * writes them all once a save of the book has succeeded. */
  unwritten: UnwrittenLog | null;
  /** `entries` is the whole log: it has been read, rewritten or deleted
   * since the start, so a rewrite from `entries` loses no readable line. */
  holdsWholeLog: boolean;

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
  /** Called when a save of the book has succeeded, so there is room on the
   * disk again: writes what the log is short of, queued behind the writes
   * before. A failure leaves it short until the next call. */
  catchUp(): void;
}

/** Set while `init` is reading the log. */
let historyInitStarted = false;
/** Counts the calls of `clear`, so that a read that was under way when the
 * history was cleared is not taken in afterwards. */
let clearCount = 0;

/** Set while a catch-up is queued and has not run. */
let catchUpQueued = false;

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

/** A failed write: the log is short from here on. */
function fellBehind(error: unknown, held: { entry?: HistoryEntry; rewrite?: boolean }): void {
  const before = useHistoryStore.getState().unwritten;
  const entries = before?.entries ?? [];
  useHistoryStore.setState({
    unwritten: {
      error: errorMessage(error),
      entries: held.entry === undefined ? entries : [...entries, held.entry],
      rewrite: (before?.rewrite ?? false) || held.rewrite === true,
    },
  });
}

async function writeOrFallBehind(write: () => Promise<void>, held: { entry?: HistoryEntry; rewrite?: boolean }): Promise<void> {
  try {
    await write();
  } catch (error) {
    fellBehind(error, held);
    throw error;
  }
}

function queueAppend(entry: HistoryEntry, line: MeasuredText): void {
  queueHistoryWrite(async () => {
    const unwritten = useHistoryStore.getState().unwritten;
    if (unwritten !== null) {
      // Written behind the entries that wait, not before them.
      useHistoryStore.setState({ unwritten: { ...unwritten, entries: [...unwritten.entries, entry] } });
      return;
    }
    await writeOrFallBehind(() => appendHistoryEntry(entry, line), { entry });
  });
}

/** A rewrite or the deletion makes the log exactly the entries as they
 * stood when it was queued, which hold every entry recorded before it; so
 * it runs also while the log is short, and catches it up. */
function queueReplace(write: () => Promise<void>): void {
  queueHistoryWrite(async () => {
    await writeOrFallBehind(write, { rewrite: true });
    useHistoryStore.setState({ unwritten: null, holdsWholeLog: true });
  });
}

export const useHistoryStore = create<HistoryStore>()((set, get) => ({
  entries: [],
  bytes: 0,
  ready: false,
  skipped: 0,
  error: null,
  unwritten: null,
  holdsWholeLog: false,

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
        set({ entries: log.entries, bytes: log.bytes, skipped: log.skipped, ready: true, holdsWholeLog: true });
        return;
      }
      const earlyIds = new Set(early.map((entry) => entry.id));
      const merged = early.concat(log.entries.filter((entry) => !earlyIds.has(entry.id)));
      const trim = trimEntries(merged, historyTrimBytes);
      set({ entries: trim.entries, bytes: trim.bytes, skipped: log.skipped, ready: true });
      // Rewritten also when the trim dropped nothing: a log can be too large
      // by its unreadable lines alone, and those stay in the file until it is
      // rewritten.
      queueReplace(() => rewriteHistoryFile(trim.entries));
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
      queueAppend(entry, line);
      return;
    }
    const grown = state.bytes + bytes;
    if (grown <= historyMaxBytes) {
      set({ entries: [entry, ...state.entries], bytes: grown });
      queueAppend(entry, line);
      return;
    }
    // At most 2 MiB, the new entry always survives the cut.
    const trim = trimEntries([entry, ...state.entries], historyTrimBytes);
    set({ entries: trim.entries, bytes: trim.bytes });
    queueReplace(() => rewriteHistoryFile(trim.entries));
  },

  async clear() {
    clearCount++;
    set({ entries: [], bytes: 0, skipped: 0 });
    queueReplace(deleteHistoryFile);
    await historyWriteChain;
  },

  dismissError() {
    set({ error: null });
  },

  catchUp() {
    // Before the log is read, the read's merge rewrites it anyway.
    if (get().unwritten === null || !get().ready || catchUpQueued) return;
    catchUpQueued = true;
    // The entries of this moment: every write queued before the catch-up
    // is of one of them, and every later one follows it.
    const entries = get().entries;
    queueHistoryWrite(async () => {
      catchUpQueued = false;
      const unwritten = get().unwritten;
      if (unwritten === null) return;
      if (get().holdsWholeLog || unwritten.rewrite) {
        // Also drops a line that a failed append cut short, and cuts the
        // log to its limit where a failed trim left it longer.
        await writeOrFallBehind(() => rewriteHistoryFile(entries), { rewrite: true });
        set({ unwritten: null, holdsWholeLog: true });
        return;
      }
      // A log that could not be read is known only on disk: the waiting
      // entries go behind its lines, one at a time, each dropped from the
      // waiting ones once written, so that none is written twice.
      for (const [i, entry] of unwritten.entries.entries()) {
        await writeOrFallBehind(() => (i === 0 ? appendHistoryEntryOnNewLine(entry) : appendHistoryEntry(entry)), {});
        const left = get().unwritten;
        if (left !== null) set({ unwritten: { ...left, entries: left.entries.slice(1) } });
      }
      set({ unwritten: null });
    });
  },
}));

onHistoryWriteFailure((message) => useHistoryStore.setState({ error: message }));
