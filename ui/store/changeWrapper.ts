// Every change of the database passes through here: the new value is built
// from the old one, the store takes it, and in the same step its save is
// scheduled and it is recorded in the history.

import type { Database } from "../model";
import { errorMessage, useHistoryStore, type FittedEntry, type HistoryChange } from "../history";
import { scheduleSave } from "./autosave";
import type { UndoSlot } from "./types";

export const undoWindowMs = 15_000;

export type Build = (db: Database) => Database;

/** One change of the database as the store takes it. */
export interface BookChange {
  label: string;
  before: Database;
  after: Database;
  /** The difference of the two, when it was worked out ahead. */
  changes?: HistoryChange[];
  /** Made ahead together with `changes`, under the same label; null without
   * changes. */
  entry?: FittedEntry | null;
}

/** What a change does to the undo slot: fills it, empties it (null), or,
 * without `undo`, leaves it as it is. */
export interface UndoUpdate {
  undo?: UndoSlot | null;
}

function sameList<T>(a: readonly T[], b: readonly T[]): boolean {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/** Whether the two hold the very same records. Records are never changed in
 * place, so a record that is not the same value has changed. */
function sameDatabase(a: Database, b: Database): boolean {
  if (a === b) return true;
  if (a.version !== b.version) return false;
  if (!sameList(a.contacts, b.contacts) || !sameList(a.groups, b.groups) || !sameList(a.events, b.events)) return false;
  if (a.distinctPersons.length !== b.distinctPersons.length) return false;
  for (let i = 0; i < a.distinctPersons.length; i++) {
    if (!sameList(a.distinctPersons[i], b.distinctPersons[i])) return false;
  }
  return true;
}

export function buildChange(db: Database, label: string, build: Build): BookChange {
  return { label, before: db, after: build(db) };
}

/** The undo slot for the change; none when the change changed nothing, so
 * that it does not take away the undo of the change before. */
export function undoSlotFor({ label, before, after }: BookChange): UndoUpdate {
  return sameDatabase(before, after) ? {} : { undo: { label, db: before, expiresAt: Date.now() + undoWindowMs } };
}

/** Schedules the save of the change's database and records the change in
 * the history; run as soon as the store holds it. */
export function saveAndRecord({ label, before, after, changes, entry }: BookChange): void {
  scheduleSave(after);
  try {
    useHistoryStore.getState().record(label, before, after, changes, entry ?? undefined);
  } catch (error) {
    // The change is applied and saved all the same; memory and disk must not
    // part because the history could not take it.
    console.error("Verlauf konnte nicht geschrieben werden:", error);
    useHistoryStore.setState({ error: errorMessage(error) });
  }
}
