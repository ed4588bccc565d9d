import { describe, expect, it, vi } from "vitest";
import { contact, database } from "../model/testing/records";
import { indentedJsonPieces } from "./indentedBytes";

const noPause = async () => {};

/** The pieces joined, and each piece decoded on its own. */
function read(pieces: Uint8Array[]): { text: string; bytes: Uint8Array; apart: string } {
  const bytes = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
  let offset = 0;
  for (const piece of pieces) {
    bytes.set(piece, offset);
    offset += piece.length;
  }
  const fatal = new TextDecoder("utf-8", { fatal: true });
  return { text: new TextDecoder().decode(bytes), bytes, apart: pieces.map((piece) => fatal.decode(piece)).join("") };
}

describe("indentedJsonPieces", () => {
  it.each([
    { name: "an empty database", value: database() },
    {
      name: "records with text outside ASCII, escapes and empty fields",
      value: database({
        contacts: [
          contact("a", { firstName: "Jürgen 😀", notes: 'Zeile 1\nZeile 2 "zitiert" \\ \u2028 \ud800' }),
          contact("b", { company: undefined, archived: true }),
        ],
        distinctPersons: [["a", "b"]],
      }),
    },
    {
      name: "further keys, nested objects and lists holding nothing",
      value: { version: 3, contacts: [undefined, null, [], {}], extra: { deep: { list: [1, [2]] } }, gone: undefined, empty: {} },
    },
    { name: "an object without keys", value: {} },
  ])("gives the bytes of JSON.stringify(value, null, 2): $name", async ({ value }) => {
    const { bytes } = read(await indentedJsonPieces(value as Record<string, unknown>, noPause));
    expect(bytes).toEqual(new TextEncoder().encode(JSON.stringify(value, null, 2)));
  });

  it("pauses between slices of a large list, in pieces of whole characters that give the whole text", async () => {
    const contacts = Array.from({ length: 12_000 }, (_, i) => contact(`c${i}`, { city: "Köln", notes: "😀".repeat(i % 7) }));
    const value = database({ contacts, distinctPersons: [["c1", "c2"]] });
    let now = 0;
    vi.spyOn(performance, "now").mockImplementation(() => (now += 10));
    const pause = vi.fn(async () => {});
    const pieces = await indentedJsonPieces(value as unknown as Record<string, unknown>, pause);
    expect(pause.mock.calls.length).toBeGreaterThan(40);
    expect(pieces.length).toBeGreaterThan(1);
    const { text, apart } = read(pieces);
    expect(text).toBe(JSON.stringify(value, null, 2));
    expect(apart).toBe(text);
  });
});
