// The autosave: the newest database is written 400 ms after the last change,
// one save at a time, and a failed save is tried again every 2 seconds with
// whatever state is newest by then. No state is ever written after a newer
// one.

import { errorMessage } from "../history";
import type { Database } from "../model";

export const saveDebounceMs = 400;
export const saveRetryMs = 2000;

export interface SaveChainHooks {
  save(db: Database): Promise<void>;
  /** Called as each save is handed its database, before it writes. */
  starting?(db: Database): void;
  saved(): void;
  failed(message: string): void;
}

type Timer = ReturnType<typeof setTimeout>;

export class SaveChain {
  private pendingDb: Database | null = null;
  private saveTimer: Timer | null = null;
  private retryTimer: Timer | null = null;
  /** Completes with the result of the last save handed over; never rejects. */
  private tail: Promise<boolean> = Promise.resolve(true);
  /** Counts the saves handed over, so a failed one can tell whether a newer
   * one follows it. */
  private handed = 0;

  constructor(private readonly hooks: SaveChainHooks) {}

  /** Remembers the database as the newest to save and starts the 400 ms
   * timer afresh; a waiting retry is left as it is. */
  schedule(db: Database): void {
    this.pendingDb = db;
    if (this.saveTimer !== null) clearTimeout(this.saveTimer);
    this.saveTimer = setTimeout(() => {
      this.saveTimer = null;
      void this.flush();
    }, saveDebounceMs);
  }

  /** Hands the pending state over at once. Completes with true when the
   * last save handed over succeeded, or when none has been. */
  flush(): Promise<boolean> {
    if (this.saveTimer !== null) {
      clearTimeout(this.saveTimer);
      this.saveTimer = null;
    }
    if (this.retryTimer !== null) {
      clearTimeout(this.retryTimer);
      this.retryTimer = null;
    }
    const db = this.pendingDb;
    if (db !== null) {
      this.pendingDb = null;
      const number = ++this.handed;
      this.tail = this.tail.then(() => this.run(db, number));
    }
    return this.tail;
  }

  private async run(db: Database, number: number): Promise<boolean> {
    try {
      this.hooks.starting?.(db);
      await this.hooks.save(db);
      this.hooks.saved();
      return true;
    } catch (error) {
      console.error("Speichern fehlgeschlagen:", error);
      // A newer state, pending or handed over, will be written by its own
      // save; this one must not be written after it.
      if (this.pendingDb === null && number === this.handed) this.pendingDb = db;
      this.hooks.failed(errorMessage(error));
      if (this.retryTimer !== null) clearTimeout(this.retryTimer);
      this.retryTimer = setTimeout(() => {
        this.retryTimer = null;
        void this.flush();
      }, saveRetryMs);
      return false;
    }
  }
}
