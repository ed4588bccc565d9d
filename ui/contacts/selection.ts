// The list's selection: contact ids in the order they entered it.

import type { Contact } from "../model";
import type { ContactPositions } from "./contactList";
import { FirstRowsSelection } from "./firstRowsSelection";

export type Selection = ReadonlySet<string>;

export function toggleSelected(selection: Selection, id: string): Set<string> {
  const next = new Set(selection);
  if (!next.delete(id)) next.add(id);
  return next;
}

/** The selection without the ids that left the result; the same value when
 * none did. */
export function keepInResult(selection: Selection, inResult: (id: string) => boolean): Selection {
  if (selection.size === 0) return selection;
  let kept: Set<string> | null = null;
  for (const id of selection) {
    if (inResult(id)) kept?.add(id);
    else if (kept === null) {
      kept = new Set();
      for (const earlier of selection) {
        if (earlier === id) break;
        kept.add(earlier);
      }
    }
  }
  return kept ?? selection;
}

/** Whether the test holds for some selected id; stops at the first. */
export function someSelected(selection: Selection, test: (id: string) => boolean): boolean {
  for (const id of selection) if (test(id)) return true;
  return false;
}

/** Checked when at least one row is shown and every shown row is selected. */
export function allShownSelected(selection: Selection, shown: readonly Contact[]): boolean {
  return shown.length > 0 && selection.size >= shown.length && shown.every((contact) => selection.has(contact.id));
}

/** The header checkbox: unchecks all shown rows when they are all selected,
 * else adds every shown row. Rows that are not shown stay as they are.
 * `allSelected`, whether every shown row is selected, when the caller
 * knows it already. */
export function toggleAllShown(selection: Selection, shown: readonly Contact[], allSelected?: boolean): Set<string> {
  const all = allSelected ?? allShownSelected(selection, shown);
  // The common case over tens of thousands of rows, without a copy.
  if (all && selection.size === shown.length) return new Set();
  const next = new Set(selection);
  if (all) for (const contact of shown) next.delete(contact.id);
  else for (const contact of shown) next.add(contact.id);
  return next;
}

/** `toggleAllShown` for rows that are the result's first `shown.length`
 * positions: an empty selection takes them without a Set being built. */
export function toggleAllRows(
  selection: Selection,
  shown: readonly Contact[],
  positions: ContactPositions,
  result: Int32Array,
  allSelected?: boolean,
): Selection {
  if (selection.size === 0) return new FirstRowsSelection(positions, result, Math.min(shown.length, result.length));
  return toggleAllShown(selection, shown, allSelected);
}
