import { describe, expect, it, vi } from "vitest";
import { runNow } from "../model";
import {
  canRevert,
  entryLine,
  historyEntryMaxBytes,
  historyMaxBytes,
  historyTrimBytes,
  measureEntriesSteps,
  shrinkEntry,
  trimEntries,
  utf8Length,
} from "./entrySize";
import { historyAvatarFiles } from "./avatarFiles";
import { utf8LengthSteps } from "./utf8Length";
import { contact, entryOfBytes, group, historyEntry } from "./testing/fixtures";

describe("sizes in UTF-8", () => {
  it.each([
    ["", 0],
    ["abc", 3],
    ["ä", 2],
    ["€", 3],
    ["😀", 4],
    ["a\u{10FFFF}b", 6],
    ["\ud800", 3],
    ["x\udc00\ud800", 7],
  ])("%j takes %i bytes, as the encoder writes it", (text, bytes) => {
    expect(utf8Length(text)).toBe(bytes);
    expect(new TextEncoder().encode(text).length).toBe(bytes);
  });

  it.each([
    ["ASCII", "abcdefgh".repeat(5)],
    ["pairs across every part's end", "a😀".repeat(20)],
    ["lone surrogates at the ends", "\ud800a\udc00b\ud800".repeat(9)],
    ["two- and three-byte characters", "ä€x".repeat(13)],
  ])("measures %s a part at a time as in one go", (_case, text) => {
    for (const partUnits of [1, 2, 3, 7]) expect(runNow(utf8LengthSteps(text, partUnits))).toBe(utf8Length(text));
  });

  it("has the limits in bytes", () => {
    expect([historyMaxBytes, historyTrimBytes, historyEntryMaxBytes]).toEqual([20_971_520, 18_874_368, 2_097_152]);
  });

  it("writes an entry as compact JSON in its own key order, non-ASCII unescaped, empty fields left out", () => {
    const entry = historyEntry("e1", [{ kind: "contact", id: "c1", before: null, after: { ...contact("c1"), city: undefined, lastName: "Müller" } }]);
    expect(entryLine(entry)).toBe(
      '{"id":"e1","at":"2026-03-01T10:00:00.000Z","label":"Eintrag e1","changes":[{"kind":"contact","id":"c1","before":null,' +
        '"after":{"id":"c1","firstName":"Anna","lastName":"Müller","archived":false,"createdAt":"2026-03-01T10:00:00.000Z","updatedAt":"2026-03-01T10:00:00.000Z"}}]}\n',
    );
  });
});

describe("shrinking an entry", () => {
  it("keeps a line of exactly 2 MiB whole", () => {
    const entry = entryOfBytes("e", historyEntryMaxBytes);
    expect(shrinkEntry(entry)).toBe(entry);
    expect(canRevert(entry)).toBe(true);
  });

  it("keeps one byte more only as counts, with the counts it had", () => {
    const big = entryOfBytes("e", historyEntryMaxBytes + 1);
    const shrunk = shrinkEntry(big);
    expect(shrunk).toEqual({ id: "e", at: big.at, label: big.label, changes: [], summary: { contacts: 1, groups: 0, events: 0 } });
    expect(Object.keys(shrunk)).toEqual(["id", "at", "label", "changes", "summary"]);
    expect(canRevert(shrunk)).toBe(false);

    const mixed = { ...big, changes: [...big.changes, { kind: "group" as const, id: "g", before: group("g"), after: null }] };
    expect(shrinkEntry(mixed).summary).toEqual({ contacts: 1, groups: 1, events: 0 });
  });

  it("keeps the photo names of its contact changes beside the counts", () => {
    const deleted = Array.from({ length: 12_000 }, (_, i) => ({
      kind: "contact" as const,
      id: `c${i}`,
      before: contact(`c${i}`, i % 1000 === 0 ? { avatarFile: `c${i}-1.jpg` } : {}),
      after: null,
    }));
    const photoChange = { kind: "contact" as const, id: "p", before: contact("p", { avatarFile: "old.jpg" }), after: contact("p", { avatarFile: "new.jpg" }) };
    const shrunk = shrinkEntry(historyEntry("e", [...deleted, photoChange, { ...photoChange, id: "q" }]));
    expect(Object.keys(shrunk)).toEqual(["id", "at", "label", "changes", "summary", "avatarFiles"]);
    expect(shrunk.avatarFiles).toEqual([...Array.from({ length: 12 }, (_, i) => `c${i * 1000}-1.jpg`), "old.jpg", "new.jpg"]);
    expect(historyAvatarFiles([shrunk])).toEqual(shrunk.avatarFiles);
  });

  it.each([
    ["thousands of changed contacts", Array.from({ length: 12_000 }, (_, i) => ({ kind: "contact" as const, id: `c${i}`, before: contact(`c${i}`), after: contact(`c${i}`, { archived: true }) }))],
    ["a text under the limit in characters but over it in bytes", [{ kind: "contact" as const, id: "c", before: null, after: contact("c", { notes: "ä".repeat(1_100_000) }) }]],
    ["a text that grows past the limit by its escapes", [{ kind: "contact" as const, id: "c", before: null, after: contact("c", { notes: '"'.repeat(1_100_000) }) }]],
  ])("keeps %s only as counts", (_case, changes) => {
    const shrunk = shrinkEntry(historyEntry("e", changes));
    expect(shrunk.changes).toEqual([]);
    expect(shrunk.summary).toEqual({ contacts: changes.length, groups: 0, events: 0 });
  });
});

describe("trimming a newest-first list", () => {
  const sized = (sizes: number[]) => sizes.map((bytes, i) => entryOfBytes(`e${i}`, bytes));

  it.each([
    ["all that fit, the limit included", [600, 600, 300], 1200, 2, 1200],
    ["nothing older once one does not fit", [600, 800, 300], 1200, 1, 600],
    ["everything under the limit", [600, 500], 1200, 2, 1100],
    ["nothing when the newest is too large", [1300, 300], 1200, 0, 0],
  ])("keeps %s", (_case, sizes, limit, kept, bytes) => {
    const entries = sized(sizes);
    const result = trimEntries(entries, limit);
    expect(result.entries).toEqual(entries.slice(0, kept));
    expect(result.bytes).toBe(bytes);
    expect(result.dropped).toBe(sizes.length - kept);
  });

  it("finds entries measured ahead in steps measured, with the sizes of their lines", () => {
    const entries = sized([600, 5000, 300, 70_000]);
    const read = entries.map((entry) => JSON.parse(entryLine(entry)) as typeof entry);
    runNow(measureEntriesSteps(read));
    const stringify = vi.spyOn(JSON, "stringify");
    try {
      expect(trimEntries(read, 6000)).toEqual({ entries: read.slice(0, 3), bytes: 5900, dropped: 1 });
      expect(trimEntries(read, 80_000).bytes).toBe(75_900);
      expect(stringify).not.toHaveBeenCalled();
    } finally {
      stringify.mockRestore();
    }
  });

  it("limits to 20 MiB unless told otherwise", () => {
    const entries = sized([historyEntryMaxBytes, historyEntryMaxBytes]);
    expect(trimEntries(entries).entries).toHaveLength(2);
  });
});
