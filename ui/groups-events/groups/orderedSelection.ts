// A selection of ids in the order they were ticked. A Set keeps insertion
// order, so it serves as both the lookup and the order.

export type OrderedSelection = ReadonlySet<string>;

export const emptySelection: OrderedSelection = new Set();

/** Unticks a ticked id, else ticks it as the newest. */
export function toggledSelection(selection: OrderedSelection, id: string): OrderedSelection {
  const next = new Set(selection);
  if (!next.delete(id)) next.add(id);
  return next;
}

/** The selected ids in ticking order, without those `keep` refuses. */
export function selectedIds(selection: OrderedSelection, keep: (id: string) => boolean = () => true): string[] {
  const ids: string[] = [];
  for (const id of selection) if (keep(id)) ids.push(id);
  return ids;
}

/** The selection without the ids `keep` refuses, in ticking order; the very
 * same selection when it refuses none. */
export function keptSelection(selection: OrderedSelection, keep: (id: string) => boolean): OrderedSelection {
  const kept = selectedIds(selection, keep);
  return kept.length === selection.size ? selection : new Set(kept);
}
