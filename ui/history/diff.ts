// The difference between two databases, told as whole records.

import { listParting, recordsPerStep, runNow, type Database, type Steps } from "../model";
import type { ChangeKind, HistoryChange, HistoryRecord } from "./types";

/** Same value, or the same fields with equal values, regardless of the order
 * of the fields. A field holding undefined counts as missing; lists compare
 * element by element in order. */
export function sameRecord(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  const aIsList = Array.isArray(a);
  if (aIsList !== Array.isArray(b)) return false;
  if (aIsList) {
    const left = a as unknown[];
    const right = b as unknown[];
    if (left.length !== right.length) return false;
    for (let i = 0; i < left.length; i++) if (!sameRecord(left[i], right[i])) return false;
    return true;
  }
  const left = a as Record<string, unknown>;
  const right = b as Record<string, unknown>;
  let fields = 0;
  for (const key of Object.keys(left)) {
    const value = left[key];
    if (value === undefined) continue;
    fields++;
    if (!Object.hasOwn(right, key) || !sameRecord(value, right[key])) return false;
  }
  for (const key of Object.keys(right)) if (right[key] !== undefined) fields--;
  return fields === 0;
}

/** Records created or changed, in their new order, then records removed, in
 * their old order. A record that only moved is no change. */
export function diffList(kind: ChangeKind, before: readonly HistoryRecord[], after: readonly HistoryRecord[]): HistoryChange[] {
  const changes: HistoryChange[] = [];
  runNow(diffListSteps(kind, before, after, changes));
  return changes;
}

/** `diffList` as steps, adding the changes to `changes`. */
export function* diffListSteps(
  kind: ChangeKind,
  before: readonly HistoryRecord[],
  after: readonly HistoryRecord[],
  changes: HistoryChange[],
): Steps<void> {
  if (before === after) return;
  // A change replaces a few records and shares all others, so the runs of
  // identical records at both ends are no change and need no index. Ids are
  // unique within a list, so none of them can match a record in between.
  const { start, beforeEnd, afterEnd } = listParting(before, after);

  // A change of fields keeps every record in its place: those need no index
  // either, which at 50,000 contacts costs more than all the comparisons.
  let inPlace = start;
  let untilYield = recordsPerStep;
  for (; inPlace < beforeEnd && inPlace < afterEnd && before[inPlace].id === after[inPlace].id; inPlace++) {
    const old = before[inPlace];
    const record = after[inPlace];
    if (old !== record && !sameRecord(old, record)) changes.push({ kind, id: record.id, before: old, after: record });
    if (--untilYield === 0) {
      untilYield = recordsPerStep;
      yield;
    }
  }
  const remaining = new Map<string, HistoryRecord>();
  for (let i = inPlace; i < beforeEnd; i++) {
    remaining.set(before[i].id, before[i]);
    if (--untilYield === 0) {
      untilYield = recordsPerStep;
      yield;
    }
  }
  for (let i = inPlace; i < afterEnd; i++) {
    const record = after[i];
    const old = remaining.get(record.id);
    if (old === undefined) {
      changes.push({ kind, id: record.id, before: null, after: record });
    } else {
      remaining.delete(record.id);
      if (!sameRecord(old, record)) changes.push({ kind, id: record.id, before: old, after: record });
    }
    if (--untilYield === 0) {
      untilYield = recordsPerStep;
      yield;
    }
  }
  for (const old of remaining.values()) {
    changes.push({ kind, id: old.id, before: old, after: null });
    if (--untilYield === 0) {
      untilYield = recordsPerStep;
      yield;
    }
  }
}

/** Contacts, then groups, then events. `version` and `distinctPersons` are
 * not part of the history. */
export function diffDatabases(before: Database, after: Database): HistoryChange[] {
  return runNow(diffDatabasesSteps(before, after));
}

/** `diffDatabases` as steps. */
export function* diffDatabasesSteps(before: Database, after: Database): Steps<HistoryChange[]> {
  const changes: HistoryChange[] = [];
  if (before === after) return changes;
  yield* diffListSteps("contact", before.contacts, after.contacts, changes);
  yield* diffListSteps("group", before.groups, after.groups, changes);
  yield* diffListSteps("event", before.events, after.events, changes);
  return changes;
}
