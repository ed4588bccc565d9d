// The change history: one entry per change, each change one whole record
// before and after. Entries hold the very record values of the databases they
// were made from; those are never changed, so nothing is copied.

import type { Contact, Database, Event, Group, RecordCounts } from "../model";

export const changeKinds = ["contact", "group", "event"] as const;

export type ChangeKind = (typeof changeKinds)[number];

export type HistoryRecord = Contact | Group | Event;

/** Keys in this order: `kind`, `id`, `before`, `after`. Never both null. */
export interface HistoryChange {
  kind: ChangeKind;
  id: string;
  /** null when the change created the record */
  before: HistoryRecord | null;
  /** null when the change removed the record */
  after: HistoryRecord | null;
}

/** Keys in this order: `id`, `at`, `label`, `changes`, `summary`,
 * `avatarFiles`. */
export interface HistoryEntry {
  id: string;
  /** ISO 8601 UTC with milliseconds */
  at: string;
  label: string;
  /** Empty in an entry that was too large to keep whole. */
  changes: HistoryChange[];
  /** Only in an entry that was too large to keep whole: what it had. */
  summary?: RecordCounts;
  /** Only in an entry that was too large to keep whole, and only when its
   * contact changes named photo files: those names, each once. A full backup
   * file or a daily backup can bring such a contact back, so the photo
   * clean-up keeps them. Logs written before these were kept lack them. */
  avatarFiles?: string[];
}

export interface TrimResult {
  /** newest first */
  entries: HistoryEntry[];
  bytes: number;
  dropped: number;
}

export interface HistoryReadResult {
  /** newest first */
  entries: HistoryEntry[];
  /** unreadable lines */
  skipped: number;
  /** UTF-8 size of the whole log text, blank and unreadable lines included */
  bytes: number;
}

export interface RevertResult {
  db: Database;
  /** Display names of the records changed since the entry, in the entry's
   * order, as the entry's own state names them. */
  superseded: string[];
  affected: number;
  /** Changes left out because their before state could not be read. */
  unreadable: number;
}
