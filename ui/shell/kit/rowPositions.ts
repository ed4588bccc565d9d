/** The rows of one render, looked up by their keys. */
export interface RowPositions<R> {
  rows: readonly R[];
  /** Built on the first look-up that misses, in one pass. */
  byKey: Map<string, number> | null;
}

export function rowPositions<R>(rows: readonly R[]): RowPositions<R> {
  return { rows, byKey: null };
}

/** Where the row with `key` stands in `positions.rows`, or null when it is
 * not there. `near`, the row's last place, is tried first: most changes
 * leave the focused row where it was. */
export function findRow<R>(positions: RowPositions<R>, keyOf: (row: R) => string, key: string, near: number | null): number | null {
  const { rows } = positions;
  if (near !== null && near < rows.length && keyOf(rows[near]) === key) return near;
  if (positions.byKey === null) {
    const byKey = new Map<string, number>();
    for (let index = 0; index < rows.length; index++) {
      const rowKey = keyOf(rows[index]);
      if (!byKey.has(rowKey)) byKey.set(rowKey, index);
    }
    positions.byKey = byKey;
  }
  return positions.byKey.get(key) ?? null;
}
