import { describe, expect, it, vi } from "vitest";
import { contact, database } from "../model/testing/records";
import { jsonBytePieces, pieceBytes, type JsonForm } from "./jsonPieces";

const noPause = async () => {};

async function collect(made: AsyncIterable<Uint8Array>): Promise<Uint8Array[]> {
  const pieces: Uint8Array[] = [];
  for await (const piece of made) pieces.push(piece);
  return pieces;
}

function piecesOf(value: unknown, form: JsonForm, pause = noPause): Promise<Uint8Array[]> {
  return collect(jsonBytePieces(value as Record<string, unknown>, form, pause));
}

/** The pieces joined and decoded, and each piece decoded on its own. Both
 * decoders refuse what is not UTF-8, so a text equal to the expected one
 * stands for exactly its bytes. */
function read(pieces: Uint8Array[]): { text: string; apart: string } {
  const bytes = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
  let offset = 0;
  for (const piece of pieces) {
    bytes.set(piece, offset);
    offset += piece.length;
  }
  const fatal = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true });
  return { text: fatal.decode(bytes), apart: pieces.map((piece) => fatal.decode(piece)).join("") };
}

const stringified: Record<JsonForm, (value: unknown) => string> = {
  compact: (value) => JSON.stringify(value),
  indented: (value) => JSON.stringify(value, null, 2),
};

// Elements for several runs of `JSON.stringify`, sized apart, with tricky
// ones throughout, so that some stand where two runs meet.
const longList = Array.from({ length: 3_000 }, (_, i) =>
  i % 7 === 0 ? { id: `c${i}`, notes: "\ud83d" + "x".repeat(i % 300) } : i % 11 === 0 ? undefined : { id: `c${i}`, n: i, tags: [] },
);

describe("jsonBytePieces", () => {
  it.each([
    { name: "an empty database", value: database() },
    { name: "an object without keys", value: {} },
    {
      name: "text outside ASCII, escapes and empty fields",
      value: database({
        contacts: [
          contact("a", { firstName: "Jürgen 😀 日本 Ærø", notes: 'Zeile 1\nZeile 2 "zitiert" \\ / \u2028 \u2029' }),
          contact("b", { company: undefined, archived: true }),
        ],
        distinctPersons: [["a", "b"]],
      }),
    },
    {
      name: "lone surrogates and control characters",
      value: { contacts: [{ id: "\ud800", notes: "a\udc00b \udfff\ud800 \u0000\u0001\u0008\u000b\u000c\u001f\u007f\t\r\n" }], "\udbff": "\u001e" },
    },
    {
      name: "keys named __proto__, odd keys and keys that look like numbers",
      value: JSON.parse(
        '{"b":1,"2":[],"1":{"__proto__":[1]},"__proto__":{"x":"__proto__"},"contacts":[{"__proto__":"y","id":"a"}],"we\\"ird\\\\":"\\u0007"}',
      ) as unknown,
    },
    {
      name: "lists and objects holding nothing, nested ones, null and what JSON leaves out",
      value: {
        version: 3,
        contacts: [undefined, null, [], {}, () => 1, [[]], { a: [{}] }],
        extra: { deep: { list: [1, [2]] } },
        gone: undefined,
        fn: () => 1,
        empty: {},
        none: null,
        groups: [],
      },
    },
    {
      name: "numbers, dates and strings at the top",
      value: { a: -0, b: 1e21, c: NaN, d: -Infinity, e: 0.1, f: new Date(0), g: "", h: true, i: "😀" },
    },
    { name: "a list of several runs", value: { contacts: longList, events: [longList.slice(0, 3)] } },
  ])("gives the bytes of JSON.stringify in both forms: $name", async ({ value }) => {
    for (const form of ["compact", "indented"] as const) {
      expect(read(await piecesOf(value, form)).text, form).toBe(stringified[form](value));
    }
  });

  it.each(["compact", "indented"] as const)(
    "%s: pauses between slices of a large list, in full pieces of whole characters that give the whole text",
    async (form) => {
      // Characters of one to four bytes, so that piece ends fall inside them.
      const contacts = Array.from({ length: 12_000 }, (_, i) =>
        contact(`c${i}`, { city: "Köln", notes: "😀".repeat(i % 7) + "€".repeat(i % 3) }),
      );
      const value = database({ contacts, distinctPersons: [["c1", "c2"]] });
      let now = 0;
      vi.spyOn(performance, "now").mockImplementation(() => (now += 10));
      const pause = vi.fn(async () => {});
      const pieces = await piecesOf(value, form, pause);
      expect(pause.mock.calls.length).toBeGreaterThan(40);
      expect(pieces.length).toBeGreaterThan(1);
      for (const piece of pieces.slice(0, -1)) expect(piece.length).toBeGreaterThan(pieceBytes - 4);
      for (const piece of pieces) expect(piece.length).toBeLessThanOrEqual(pieceBytes);
      const { text, apart } = read(pieces);
      expect(text).toBe(stringified[form](value));
      expect(apart).toBe(text);
    },
  );

  it.each([
    ["visible", true],
    ["hidden", false],
  ])("waits for the page's turn between slices only while the page is %s", async (visibility, waits) => {
    vi.useFakeTimers({ toFake: ["setTimeout"] });
    vi.stubGlobal("document", { visibilityState: visibility });
    let now = 0;
    vi.spyOn(performance, "now").mockImplementation(() => (now += 10));
    try {
      const value = database({ contacts: Array.from({ length: 50 }, (_, i) => contact(`c${i}`)) });
      let done = false;
      // With the page's own pause.
      const made = collect(jsonBytePieces(value as unknown as Record<string, unknown>, "compact")).then((pieces) => {
        done = true;
        return pieces;
      });
      for (let i = 0; i < 1000 && !done; i++) await Promise.resolve();
      expect(done).toBe(!waits);
      await vi.runAllTimersAsync();
      expect(read(await made).text).toBe(JSON.stringify(value));
    } finally {
      vi.unstubAllGlobals();
      vi.useRealTimers();
    }
  });
});
