import { describe, expect, it } from "vitest";
import { runNow, type Steps } from "../model";
import { historyAvatarFiles } from "./avatarFiles";
import { countChanges, entryLine, fitEntrySteps, historyEntryMaxBytes } from "./entrySize";
import { encodeTextSteps, jsonLineSteps, type MeasuredText } from "./jsonSteps";
import { contact, entryOfBytes, group, historyEntry } from "./testing/fixtures";
import { utf8Length } from "./utf8Length";
import type { HistoryChange } from "./types";

/** The steps' result and how often they yielded. */
function run<T>(steps: Steps<T>): { value: T; yields: number } {
  let yields = 0;
  for (;;) {
    const next = steps.next();
    if (next.done) return { value: next.value, yields };
    yields++;
  }
}

const decoder = new TextDecoder();
/** The line's pieces joined, and its bytes decoded: a byte the encoding got
 * wrong would show as U+FFFD. */
function text(line: MeasuredText | null): string | null {
  if (line === null) return null;
  const encoded = runNow(encodeTextSteps(line));
  expect(encoded.length).toBe(line.bytes);
  expect(decoder.decode(encoded)).toBe(line.pieces.join(""));
  return line.pieces.join("");
}

const ids = (count: number, prefix = "c") => Array.from({ length: count }, (_, i) => `${prefix}${i}`);
/** Ids as long as the program's own, so that each adds 39 bytes to a list. */
const members = (count: number) => Array.from({ length: count }, (_, i) => `c${String(i).padStart(35, "0")}`);

/** A small generator of repeatable random numbers. */
function randomFrom(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

/** Texts of any UTF-16 code units: escapes, non-ASCII, pairs and lone
 * surrogates. */
function randomText(random: () => number): string {
  const alphabet = ["a", "Z", " ", '"', "\\", "\n", "\t", "\u0000", "\u001f", "\u007f", "ä", "€", "😀", "\u2028", "\ud800", "\udfff", "\ufffe"];
  let text = "";
  const length = Math.floor(random() * 12);
  for (let i = 0; i < length; i++) text += alphabet[Math.floor(random() * alphabet.length)];
  return text;
}

function randomValue(random: () => number, depth: number): unknown {
  const pick = Math.floor(random() * (depth > 3 ? 6 : 9));
  switch (pick) {
    case 0:
      return randomText(random);
    case 1:
      return [0, -0, 1.5, -3e-7, 1e21, 2 ** 53, NaN, Infinity][Math.floor(random() * 8)];
    case 2:
      return random() < 0.5;
    case 3:
      return null;
    case 4:
      return undefined;
    case 5:
      return "x";
    case 6:
    case 7: {
      const record: Record<string, unknown> = {};
      const fields = Math.floor(random() * 6);
      for (let i = 0; i < fields; i++) record[randomText(random) + i] = randomValue(random, depth + 1);
      return record;
    }
    default: {
      // Now and then, at the top, a list long enough to be written in
      // several runs, of plain values with a few small records among them.
      if (depth === 0 && random() < 0.3) {
        return Array.from({ length: 1000 + Math.floor(random() * 3000) }, () => randomValue(random, random() < 0.05 ? 3 : 4));
      }
      return Array.from({ length: Math.floor(random() * 5) }, () => randomValue(random, depth + 1));
    }
  }
}

const changeOf = (before: HistoryChange["before"], after: HistoryChange["after"]): HistoryChange => ({
  kind: "group",
  id: "g",
  before,
  after,
});

describe("the compact JSON text made a piece at a time", () => {
  const sparse: unknown[] = [1, , 3];
  const edgeValues: [string, object][] = [
    ["an empty entry", historyEntry("e", [])],
    ["non-ASCII and escapes", { label: 'Grüße „Jörg“ 😀 "quoted" back\\slash \n\t\u0000\u001f\u2028\u2029' }],
    ["lone surrogates", { a: "\ud800", b: "x\udc00y", c: "\udbff\udfff\ud800", [`\ud83d`]: ["\ude00"] }],
    ["empty lists and records", { a: [], b: {}, c: [[], {}], d: [{}] }],
    ["fields without a value", { a: undefined, b: () => 1, c: Symbol("s"), d: null, e: [undefined, () => 1, Symbol("s")] }],
    ["numbers", { n: [0, -0, 1.5, 1e21, 1e-7, NaN, Infinity, -Infinity, 2 ** 53 + 2, Number.MIN_VALUE] }],
    ["a list with holes", { list: sparse, long: Object.assign(new Array(3000), { 5: "x", 2999: 1 }) }],
    [
      "values with their own text",
      {
        at: new Date(Date.UTC(2026, 0, 2)),
        boxed: [new String("s"), new Number(2)],
        own: { toJSON: () => "eigen" },
        gone: { toJSON: () => undefined },
        listed: [{ toJSON: () => undefined }],
      },
    ],
    ["a record without prototype", Object.assign(Object.create(null) as object, { b: 1, a: [2] })],
    ["numeric keys, which come first", { b: 1, 2: "zwei", 1: "eins", a: [] }],
    ["nested records", { a: { b: { c: { d: [{ e: [ids(1500)] }] } } } }],
    [
      "a group of thousands of members",
      historyEntry("e", [changeOf(null, group("g", { contactIds: ids(5000) })), changeOf(group("h", { contactIds: ids(3000, "ä") }), null)]),
    ],
    [
      "thousands of changes with records among plain values",
      { list: Array.from({ length: 4000 }, (_, i) => (i % 3 === 0 ? contact(`c${i}`, { notes: "Notiz €" }) : i % 3 === 1 ? `c${i}` : i)) },
    ],
  ];

  it.each(edgeValues)("%s: the UTF-8 of JSON.stringify and a line feed", (_case, value) => {
    const line = JSON.stringify(value) + "\n";
    const made = runNow(jsonLineSteps(value));
    expect(text(made)).toBe(line);
    expect(made?.bytes).toBe(utf8Length(line));
  });

  it("gives the text of JSON.stringify for random values", () => {
    const random = randomFrom(20260504);
    for (let i = 0; i < 300; i++) {
      const value = { id: `e${i}`, changes: [randomValue(random, 0), randomValue(random, 0)], more: randomValue(random, 0) };
      const line = JSON.stringify(value) + "\n";
      const made = runNow(jsonLineSteps(value));
      expect(text(made)).toBe(line);
      expect(made?.bytes).toBe(utf8Length(line));
    }
  });

  it("yields inside one long list, and stops soon once the text passes its limit", () => {
    const entry = historyEntry("e", [changeOf(null, group("g", { contactIds: members(50_000) }))]);
    const whole = run(jsonLineSteps(entry));
    expect(text(whole.value)).toBe(entryLine(entry));
    expect(whole.yields).toBeGreaterThan(20);
    if (whole.value === null) throw new Error("no line without a limit");
    expect(run(encodeTextSteps(whole.value)).yields).toBeGreaterThan(20);

    const bytes = whole.value?.bytes ?? 0;
    expect(text(runNow(jsonLineSteps(entry, bytes)))).toBe(entryLine(entry));
    expect(runNow(jsonLineSteps(entry, bytes - 1))).toBeNull();
    const early = run(jsonLineSteps(entry, 100_000));
    expect(early.value).toBeNull();
    expect(early.yields).toBeLessThan(whole.yields / 4);
  });
});

describe("fitting an entry a piece at a time", () => {
  const large = (count: number) => historyEntry("e", [changeOf(group("g"), group("g", { contactIds: members(count) }))]);
  const justUnder = Math.floor((historyEntryMaxBytes - utf8Length(entryLine(large(0))) - 1) / 39);

  it.each([
    ["a line of exactly 2 MiB", entryOfBytes("e", historyEntryMaxBytes), false],
    ["one byte more", entryOfBytes("e", historyEntryMaxBytes + 1), true],
    ["a group of members just under the limit", large(justUnder), false],
    ["a group of members just over it", large(justUnder + 1), true],
    [
      "thousands of contacts with photos",
      historyEntry(
        "e",
        ids(12_000).map((id, i) => ({ kind: "contact", id, before: contact(id, i % 100 === 0 ? { avatarFile: `${id}.jpg` } : {}), after: null })),
      ),
      true,
    ],
  ])("%s: kept whole exactly when its line fits, with the line and size of the one-go text", (_case, entry, shrunk) => {
    const line = entryLine(entry);
    expect(utf8Length(line) > historyEntryMaxBytes).toBe(shrunk);

    const { value } = run(fitEntrySteps(entry));
    if (shrunk) {
      const avatarFiles = historyAvatarFiles([entry]);
      expect(value.entry).toEqual({
        id: entry.id,
        at: entry.at,
        label: entry.label,
        changes: [],
        summary: countChanges(entry.changes),
        ...(avatarFiles.length > 0 ? { avatarFiles } : {}),
      });
      expect(text(value.line)).toBe(entryLine(value.entry));
    } else {
      expect(value.entry).toBe(entry);
      expect(text(value.line)).toBe(line);
    }
    expect(value.line.bytes).toBe(utf8Length(text(value.line) ?? ""));
  });

  it("yields while it makes the line of a group just under the limit", () => {
    const { value, yields } = run(fitEntrySteps(large(justUnder)));
    expect(value.line.bytes).toBeGreaterThan(historyEntryMaxBytes - 39);
    expect(yields).toBeGreaterThan(20);
  });
});
