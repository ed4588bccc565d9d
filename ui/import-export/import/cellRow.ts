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
 * hundred columns keeps one list of cells per row, not a map. A row whose
 * cells stand mostly empty, as in a wide export, keeps only its filled
 * cells and their places. A missing cell reads as "". */
export class CellRow implements RowRecord {
  /** The row's cells, or with `filledAt` only its filled ones. */
  private readonly cells: readonly string[];
  /** The places of the filled cells, in ascending order; null when `cells`
   * holds every cell. */
  private readonly filledAt: readonly number[] | null = null;

  constructor(
    private readonly places: ReadonlyMap<string, number>,
    cells: readonly string[],
  ) {
    const filledAt: number[] = [];
    for (let place = 0; place < cells.length; place++) if (cells[place] !== "") filledAt.push(place);
    if (filledAt.length * 2 >= cells.length) {
      this.cells = cells;
      return;
    }
    this.cells = filledAt.map((place) => cells[place]);
    this.filledAt = filledAt;
  }

  private cell(place: number): string {
    const filledAt = this.filledAt;
    if (filledAt === null) return this.cells[place] ?? "";
    let low = 0;
    let high = filledAt.length - 1;
    while (low <= high) {
      const middle = (low + high) >> 1;
      const at = filledAt[middle];
      if (at === place) return this.cells[middle];
      if (at < place) low = middle + 1;
      else high = middle - 1;
    }
    return "";
  }

  get size(): number {
    return this.places.size;
  }

  get(header: string): string | undefined {
    const place = this.places.get(header);
    return place === undefined ? undefined : this.cell(place);
  }

  has(header: string): boolean {
    return this.places.has(header);
  }

  keys(): MapIterator<string> {
    return this.places.keys();
  }

  *values(): MapIterator<string> {
    for (const place of this.places.values()) yield this.cell(place);
  }

  *entries(): MapIterator<[string, string]> {
    for (const [header, place] of this.places) yield [header, this.cell(place)];
  }

  [Symbol.iterator](): MapIterator<[string, string]> {
    return this.entries();
  }

  forEach(each: (value: string, header: string, row: ReadonlyMap<string, string>) => void, thisArg?: unknown): void {
    for (const [header, value] of this.entries()) each.call(thisArg, value, header, this);
  }
}
