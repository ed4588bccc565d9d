import { describe, expect, it } from "vitest";
import { joinedPieces, Utf8Pieces, utf8PiecesOf } from "./utf8Pieces";

const decoder = new TextDecoder("utf-8", { fatal: true });

// Pieces of 4 bytes: room for the longest character, so that a piece that
// would end inside one ends before it.
const cases: [string, string][] = [
  ["the empty text", ""],
  ["a text that fills its pieces exactly", "abcdefgh"],
  ["umlauts across the ends of pieces", "aäöüß€x"],
  ["characters of four bytes beside shorter ones", "a😀b😀😀ä"],
];

describe("UTF-8 pieces", () => {
  it.each(cases)("of %s are the text's encoding, each piece whole characters of at most its size", (_case, text) => {
    const expected = new TextEncoder().encode(text);
    const gathered = new Utf8Pieces(4);
    for (const character of Array.from(text)) gathered.add(character);
    for (const pieces of [Array.from(utf8PiecesOf(text, 4)), gathered.finish()]) {
      expect(joinedPieces(pieces)).toEqual(expected);
      for (const piece of pieces) {
        expect(piece.length).toBeLessThanOrEqual(4);
        expect(() => decoder.decode(piece)).not.toThrow();
      }
    }
  });

  it("gives one empty piece for the empty text when asked for one text's pieces, and none when gathering", () => {
    expect(Array.from(utf8PiecesOf(""), (piece) => piece.length)).toEqual([0]);
    expect(new Utf8Pieces(4).finish()).toEqual([]);
  });

  it("refuses a piece too small for a character", () => {
    expect(() => new Utf8Pieces(3)).toThrow(RangeError);
    expect(() => Array.from(utf8PiecesOf("a", 3))).toThrow(RangeError);
  });
});
