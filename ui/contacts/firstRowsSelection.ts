// The header tick box over an empty selection selects the first rows of the
// result: tens of thousands of them at 50,000 contacts. Their ids as a Set
// took the click 25-40 ms to build; this stands for that Set, in the same
// order, and is built in a moment.

import type { ContactPositions } from "./contactList";

export class FirstRowsSelection implements ReadonlySet<string> {
  private marks: Uint8Array | null = null;

  /** The ids of the contacts at the result's first `size` positions. */
  constructor(
    private readonly positions: ContactPositions,
    private readonly result: Int32Array,
    readonly size: number,
  ) {}

  has(id: string): boolean {
    const position = this.positions.positionOf.get(id);
    if (position === undefined) return false;
    if (this.marks === null) {
      this.marks = new Uint8Array(this.positions.contacts.length);
      for (let i = 0; i < this.size; i++) this.marks[this.result[i]] = 1;
    }
    return this.marks[position] === 1;
  }

  *values(): IterableIterator<string> {
    const { contacts } = this.positions;
    for (let i = 0; i < this.size; i++) yield contacts[this.result[i]].id;
  }

  keys(): IterableIterator<string> {
    return this.values();
  }

  [Symbol.iterator](): IterableIterator<string> {
    return this.values();
  }

  *entries(): IterableIterator<[string, string]> {
    for (const id of this.values()) yield [id, id];
  }

  forEach(callback: (value: string, key: string, set: ReadonlySet<string>) => void, thisArg?: unknown): void {
    for (const id of this.values()) callback.call(thisArg, id, id, this);
  }
}
