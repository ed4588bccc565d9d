import type { RowRecord } from "./types";

/** Header text → the place of its cell in every row of a table; columns
 * without a header are left out. */
export function columnPlaces(headers: readonly (string | undefined)[]): ReadonlyMap<string, number> {
  const places = new Map<string, number>();
  headers.forEach((header, place) => {
    if (header !== undefined) places.set(header, place);
  });
  return places;
}

/** A data row as a record of header text → cell text, in column order, over
 * the table's shared column places: a list of thousands of rows and a
 * hundred columns keeps one list of cells per row, not a map. A missing
 * cell reads as "". */
export class CellRow implements RowRecord {
  constructor(
    private readonly places: ReadonlyMap<string, number>,
    private readonly cells: readonly string[],
  ) {}

  get size(): number {
    return this.places.size;
  }

  get(header: string): string | undefined {
    const place = this.places.get(header);
    return place === undefined ? undefined : (this.cells[place] ?? "");
  }

  has(header: string): boolean {
    return this.places.has(header);
  }

  keys(): MapIterator<string> {
    return this.places.keys();
  }

  *values(): MapIterator<string> {
    for (const place of this.places.values()) yield this.cells[place] ?? "";
  }

  *entries(): MapIterator<[string, string]> {
    for (const [header, place] of this.places) yield [header, this.cells[place] ?? ""];
  }

  [Symbol.iterator](): MapIterator<[string, string]> {
    return this.entries();
  }

  forEach(each: (value: string, header: string, row: ReadonlyMap<string, string>) => void, thisArg?: unknown): void {
    for (const [header, value] of this.entries()) each.call(thisArg, value, header, this);
  }
}
