// The order of the records side by side in the merge review: the newest
// source first, then whatever adds something, and last what adds nothing.

import { fieldValue, mergeFieldTable, type Contact, type DraftSource } from "../../model";

interface Ranked {
  contact: Contact;
  year: number;
  filled: number;
  /** Lower-cased value per compared field, "" where empty. */
  values: string[];
}

function rank(contact: Contact, sources: ReadonlyMap<string, DraftSource>): Ranked {
  const values = mergeFieldTable.map(({ field }) => fieldValue(contact, field).toLowerCase());
  const year = sources.get(contact.id)?.year;
  return {
    contact,
    year: typeof year === "number" && Number.isFinite(year) ? year : -1,
    filled: values.filter((value) => value !== "").length,
    values,
  };
}

/** The records in column order. `sources` maps a draft's temporary id to its
 * source; stored records and drafts without a year count as year −1. */
export function orderMergeColumns(records: readonly Contact[], sources: ReadonlyMap<string, DraftSource>): Contact[] {
  if (records.length === 0) return [];
  const sorted = records.map((contact) => rank(contact, sources)).sort((a, b) => b.year - a.year || b.filled - a.filled);

  const placedValues = mergeFieldTable.map(() => new Set<string>());
  const place = (record: Ranked): void => {
    record.values.forEach((value, index) => {
      if (value !== "") placedValues[index].add(value);
    });
  };
  const newValues = (record: Ranked): number => {
    let count = 0;
    record.values.forEach((value, index) => {
      if (value !== "" && !placedValues[index].has(value)) count++;
    });
    return count;
  };

  const columns: Ranked[] = [sorted[0]];
  place(sorted[0]);
  let waiting = sorted.slice(1);
  while (waiting.length > 0) {
    let best = -1;
    let bestCount = 0;
    waiting.forEach((record, index) => {
      const count = newValues(record);
      if (count > bestCount) {
        best = index;
        bestCount = count;
      }
    });
    if (best < 0) break;
    const chosen = waiting[best];
    columns.push(chosen);
    place(chosen);
    waiting = waiting.filter((_, index) => index !== best);
  }

  waiting.sort((a, b) => b.filled - a.filled || b.year - a.year);
  return [...columns, ...waiting].map((record) => record.contact);
}
