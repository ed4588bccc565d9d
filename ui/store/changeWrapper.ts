// Every change of the database passes through here: the new value is built
// from the old one, its save is scheduled and the change is recorded in the
// history before anybody sees it.

import type { Database } from "../model";
import { errorMessage, useHistoryStore, type FittedEntry, type HistoryChange } from "../history";
import { scheduleSave } from "./autosave";
import type { UndoSlot } from "./types";

export const undoWindowMs = 15_000;

export interface ChangeState {
  db: Database;
  undo: UndoSlot | null;
}

export type Build = (db: Database) => Database;

function sameList<T>(a: readonly T[], b: readonly T[]): boolean {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/** Whether the two hold the very same records. Records are never changed in
 * place, so a record that is not the same value has changed. */
export function sameDatabase(a: Database, b: Database): boolean {
  if (a === b) return true;
  if (a.version !== b.version) return false;
  if (!sameList(a.contacts, b.contacts) || !sameList(a.groups, b.groups) || !sameList(a.events, b.events)) return false;
  if (a.distinctPersons.length !== b.distinctPersons.length) return false;
  for (let i = 0; i < a.distinctPersons.length; i++) {
    if (!sameList(a.distinctPersons[i], b.distinctPersons[i])) return false;
  }
  return true;
}

function recordInHistory(
  label: string,
  before: Database,
  after: Database,
  changes?: HistoryChange[],
  entry?: FittedEntry | null,
): void {
  try {
    useHistoryStore.getState().record(label, before, after, changes, entry ?? undefined);
  } catch (error) {
    // The change is applied and saved all the same; memory and disk must not
    // part because the history could not take it.
    console.error("Verlauf konnte nicht geschrieben werden:", error);
    useHistoryStore.setState({ error: errorMessage(error) });
  }
}

export function applyChange(state: ChangeState, label: string, build: Build): { db: Database } {
  const before = state.db;
  const after = build(before);
  scheduleSave(after);
  recordInHistory(label, before, after);
  return { db: after };
}

/** `applyChange` of a change worked out ahead from the state's very
 * database: its new database, its difference and, made ahead under the same
 * label, its history entry. */
export function applyWorkedOutChange(
  state: ChangeState,
  label: string,
  after: Database,
  changes: HistoryChange[],
  entry: FittedEntry | null,
): { db: Database } {
  scheduleSave(after);
  recordInHistory(label, state.db, after, changes, entry);
  return { db: after };
}

/** The undo slot for a change from `before` to `after`; none when the change
 * changed nothing, so that it does not take away the undo of the change
 * before. */
export function undoSlotFor(label: string, before: Database, after: Database): { undo?: UndoSlot } {
  return sameDatabase(before, after) ? {} : { undo: { label, db: before, expiresAt: Date.now() + undoWindowMs } };
}

/** As `applyChange`, and the database before the change fills the undo slot.
 * A change that changes nothing leaves the slot as it is, so that it does not
 * take away the undo of the change before. */
export function applyUndoableChange(
  state: ChangeState,
  label: string,
  build: Build,
): { db: Database; undo?: UndoSlot } {
  const before = state.db;
  const result = applyChange(state, label, build);
  return { ...result, ...undoSlotFor(label, before, result.db) };
}
