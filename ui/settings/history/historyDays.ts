// The history list in day groups, newest first as the store holds it.

import type { HistoryEntry } from "../../history";
import { dayHeading, localDayKey } from "./historyFormat";

export interface HistoryDay {
  /** the local calendar date, YYYY-MM-DD */
  key: string;
  title: string;
  /** in the store's order */
  entries: HistoryEntry[];
  /** one React key per entry: its id, made unique should a log hold an id
   * twice */
  rowKeys: string[];
}

// Entries never change once made, and the list is grouped again at every
// recorded change: each entry's day is worked out once.
const dayKeys = new WeakMap<HistoryEntry, string>();

function dayKeyOf(entry: HistoryEntry): string {
  let key = dayKeys.get(entry);
  if (key === undefined) {
    key = localDayKey(entry.at);
    dayKeys.set(entry, key);
  }
  return key;
}

/** Consecutive entries of one local day share a group, so a day can appear
 * twice when the entries are not in time order. */
export function groupByDay(entries: readonly HistoryEntry[]): HistoryDay[] {
  const days: HistoryDay[] = [];
  const seenIds = new Map<string, number>();
  let current: HistoryDay | undefined;
  for (const entry of entries) {
    const key = dayKeyOf(entry);
    if (current === undefined || current.key !== key) {
      current = { key, title: dayHeading(entry.at), entries: [], rowKeys: [] };
      days.push(current);
    }
    const seen = seenIds.get(entry.id) ?? 0;
    seenIds.set(entry.id, seen + 1);
    current.entries.push(entry);
    current.rowKeys.push(seen === 0 ? entry.id : `${entry.id}#${seen}`);
  }
  return days;
}
