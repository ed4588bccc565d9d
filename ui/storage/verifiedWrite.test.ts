import { describe, expect, it, vi } from "vitest";
import { storageFsPerTest } from "./testing/storageFs";
import { readBackMismatchMessage, sameBytes, samePiecesInSlices, writeAndVerifyPieces } from "./verifiedWrite";

describe("sameBytes", () => {
  const base = Uint8Array.from({ length: 11 }, (_, i) => i);
  const changed = (at: number) => base.map((v, i) => (i === at ? v + 1 : v));
  /** The bytes in a view that starts `offset` bytes into its buffer. */
  const at = (offset: number, bytes: Uint8Array) => {
    const buffer = new Uint8Array(bytes.length + offset);
    buffer.set(bytes, offset);
    return buffer.subarray(offset);
  };
  const shifted = (bytes: Uint8Array) => at(1, bytes);

  it.each([
    ["equal", base, base.slice(), true],
    ["different in a whole word", base, changed(2), false],
    ["different in the tail", base, changed(10), false],
    ["shorter", base, base.subarray(0, 10), false],
    ["equal, one of them unaligned", base, shifted(base), true],
    ["different, one of them unaligned", base, shifted(changed(1)), false],
    ["both empty", new Uint8Array(0), new Uint8Array(0), true],
    // views at the same place within a word, shorter than the way to the next one
    ["equal, two bytes at offsets 1 and 5", at(1, base.subarray(0, 2)), at(5, base.subarray(0, 2)), true],
    ["different, one byte at offset 3 in both", at(3, base.subarray(0, 1)), at(3, base.subarray(1, 2)), false],
    ["equal, at offset 2 in both with a word after the head", at(2, base), at(2, base.slice()), true],
    ["different, at offset 3 in both, in the last byte", at(3, base), at(3, changed(10)), false],
    ["equal, both empty at offset 3", at(3, new Uint8Array(0)), at(3, new Uint8Array(0)), true],
  ])("%s", (_case, a, b, same) => {
    expect(sameBytes(a, b)).toBe(same);
  });
});

describe("pieces compared however they are cut", () => {
  const bytes = Uint8Array.from({ length: 23 }, (_, i) => i * 7);
  /** The bytes cut at the given offsets. */
  const cut = (source: Uint8Array, ...at: number[]) => {
    const ends = [...at, source.length];
    return ends.map((end, i) => source.slice(i === 0 ? 0 : ends[i - 1], end));
  };
  const spoiled = bytes.map((v, i) => (i === 13 ? v ^ 1 : v));

  it.each([
    ["cut differently", cut(bytes, 3, 9, 17), cut(bytes, 5, 6, 20), true],
    ["whole against pieces", [bytes], cut(bytes, 1, 2, 3, 22), true],
    ["with empty pieces between", [new Uint8Array(), ...cut(bytes, 10), new Uint8Array()], [bytes], true],
    ["one byte different in the middle", cut(bytes, 8), cut(spoiled, 12, 14), false],
    ["shorter", cut(bytes, 8), [bytes.subarray(0, 22)], false],
    ["both empty", [], [new Uint8Array()], true],
  ])("%s", async (_case, a, b, same) => {
    await expect(samePiecesInSlices(a, b, { pause: async () => {} })).resolves.toBe(same);
    // A few bytes a step, with a pause after each: the bytes compared in one
    // step end inside pieces and across their ends.
    let now = 0;
    vi.spyOn(performance, "now").mockImplementation(() => (now += 10));
    for (const stepBytes of [1, 2, 5]) {
      await expect(samePiecesInSlices(a, b, { pause: async () => {}, stepBytes }), `${stepBytes} a step`).resolves.toBe(same);
    }
  });
});

describe("samePiecesInSlices", () => {
  /** About 3 MB in pieces of 4 KiB, and the same bytes in pieces of 1 MiB. */
  const length = 3_000_003;
  const source = Uint8Array.from({ length }, (_, i) => (i * 31) & 0xff);
  const cutEvery = (bytes: Uint8Array, size: number) =>
    Array.from({ length: Math.ceil(bytes.length / size) }, (_, i) => bytes.subarray(i * size, (i + 1) * size));
  const readBack = cutEvery(source, 4096);

  it.each([
    ["equal", source, true],
    ["different in the last byte", source.map((v, i) => (i === length - 1 ? v ^ 1 : v)), false],
  ])("pauses between slices of a long comparison and finds it %s", async (_case, written, same) => {
    let now = 0;
    vi.spyOn(performance, "now").mockImplementation(() => (now += 3));
    const pause = vi.fn(async () => {});
    await expect(samePiecesInSlices(readBack, cutEvery(written, 1 << 20), { pause })).resolves.toBe(same);
    // Every third step ends a slice of 8 ms.
    expect(pause.mock.calls.length).toBeGreaterThan(10);
  });

  it("compares in one go when the clock says the slice has room", async () => {
    vi.spyOn(performance, "now").mockReturnValue(0);
    const pause = vi.fn(async () => {});
    await expect(samePiecesInSlices(readBack, [source], { pause })).resolves.toBe(true);
    expect(pause).not.toHaveBeenCalled();
  });
});

describe("writeAndVerifyPieces", () => {
  const fsx = storageFsPerTest();
  const pieces = ["{\n  \"a\": ", "\"Grüße\"", "\n}"].map((text) => new TextEncoder().encode(text));

  it("replaces the file with the first piece and adds the others where the ones before end, each read back by the host", async () => {
    fsx().mem.writeText("t.tmp", "alter Inhalt, länger als der neue");
    await writeAndVerifyPieces("t.tmp", pieces);
    expect(fsx().mem.readText("t.tmp")).toBe('{\n  "a": "Grüße"\n}');
    expect(fsx().log()).toEqual(["write_file t.tmp", "write_text_file t.tmp", "write_text_file t.tmp"]);
    expect(fsx().mem.calls.map(({ args }) => [args.verify, args.append, args.at])).toEqual([
      [true, undefined, undefined],
      [true, true, 9],
      [true, true, 18],
    ]);
  });

  it("reads the file back once and compares it itself when the host writes without the check", async () => {
    fsx().mem.verifiesWrites = false;
    await writeAndVerifyPieces("t.tmp", pieces);
    expect(fsx().log()).toEqual(["write_file t.tmp", "write_text_file t.tmp", "write_text_file t.tmp", "read_file t.tmp"]);
    expect(fsx().mem.readText("t.tmp")).toBe('{\n  "a": "Grüße"\n}');
  });

  it.each([
    ["the host finds a changed byte", () => (fsx().mem.alterBeforeReadBack = (_path, held) => held.map((byte) => (byte === 0x9f ? 0x9e : byte)))],
    ["the host finds the file cut short", () => (fsx().mem.alterBeforeReadBack = (_path, held) => held.subarray(0, held.length - 1))],
    [
      "the page finds the file read back otherwise",
      () => {
        fsx().mem.verifiesWrites = false;
        fsx().readBackAs("t.tmp", '{\n  "a": "Grüsse"\n}');
      },
    ],
  ])("fails with the mismatch text when %s", async (_case, spoil) => {
    spoil();
    await expect(writeAndVerifyPieces("t.tmp", pieces)).rejects.toThrow(readBackMismatchMessage);
  });

  it("makes the next piece while the one before is written, with one write in flight at a time", async () => {
    const events: string[] = [];
    let inFlight = 0;
    let release = () => {};
    fsx().beforeCall(async (command) => {
      if (!command.startsWith("write")) return;
      inFlight++;
      events.push(`${inFlight} in flight`);
      // Held until the next piece has been made.
      await new Promise<void>((resolve) => (release = resolve));
      inFlight--;
    });
    const writeUnderWay = async () => {
      while (inFlight === 0) await new Promise((resolve) => setTimeout(resolve, 0));
    };
    async function* made() {
      for (const [i, piece] of pieces.entries()) {
        if (i > 0) await writeUnderWay();
        events.push(`made ${i} with ${inFlight} in flight`);
        release();
        yield piece;
      }
      await writeUnderWay();
      release();
    }
    await writeAndVerifyPieces("t.tmp", made());
    expect(fsx().mem.readText("t.tmp")).toBe('{\n  "a": "Grüße"\n}');
    expect(events).toEqual([
      "made 0 with 0 in flight",
      "1 in flight",
      "made 1 with 1 in flight",
      "1 in flight",
      "made 2 with 1 in flight",
      "1 in flight",
    ]);
  });

  it("fails with the maker's error once the write under way has ended, when a piece cannot be made", async () => {
    let writing = false;
    fsx().beforeCall(async (command) => {
      if (!command.startsWith("write")) return;
      writing = true;
      await new Promise((resolve) => setTimeout(resolve, 5));
      writing = false;
    });
    async function* broken() {
      yield pieces[0];
      throw new Error("kaputt");
    }
    await expect(writeAndVerifyPieces("t.tmp", broken())).rejects.toThrow("kaputt");
    expect(writing).toBe(false);
    expect(fsx().log()).toEqual(["write_file t.tmp"]);
  });
});
