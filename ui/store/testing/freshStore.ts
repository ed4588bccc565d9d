// The data store with fresh module state for one test: its own save chain,
// its own history store and its own file service stand-in, so that no timer,
// pending save or history entry leaks from one test into the next.

import { vi } from "vitest";
import type { Database } from "../../model";

/** Turns on fake timers, at `time` when given, before it loads the store. */
export async function freshStore(time?: string) {
  vi.useFakeTimers();
  if (time !== undefined) vi.setSystemTime(new Date(time));
  vi.resetModules();
  const { MemoryFs } = await import("../../bridge/testing/memoryFs");
  const store = await import("../dataStore");
  const startBackup = await import("../startBackup");
  const history = await import("../../history");
  const mem = new MemoryFs();
  const uninstall = mem.install();
  const { useDataStore } = store;
  const { useHistoryStore } = history;
  return {
    mem,
    uninstall,
    useDataStore,
    useHistoryStore,
    useStartBackup: startBackup.useStartBackup,
    flushSave: store.flushSave,
    state: () => useDataStore.getState(),
    /** The labels recorded in the history, oldest first. */
    labels: () => useHistoryStore.getState().entries.map((entry) => entry.label).reverse(),
    /** Completes when every history write queued so far has run. */
    historyWritten: () => history.historyWriteChain,
    /** Waits for the history writes, then puts back the file service and
     * the real timers. */
    async close(): Promise<void> {
      await history.historyWriteChain;
      uninstall();
      vi.useRealTimers();
    },
    /** The store as after a load of this database. */
    loadedWith(db: Database): void {
      useDataStore.setState({ db, loaded: true });
    },
    /** The database in "data.json", parsed. */
    savedDb(): Database | undefined {
      const text = mem.readText("data.json");
      return text === undefined ? undefined : (JSON.parse(text) as Database);
    },
  };
}

export type FreshStore = Awaited<ReturnType<typeof freshStore>>;
