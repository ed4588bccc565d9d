import { describe, expect, it } from "vitest";
import { runNow } from "../model";
import { isValidEntry, parseHistory, serializeHistory, serializeHistorySteps } from "./logText";
import { contact, entryOfBytes, group, historyEntry, logText } from "./testing/fixtures";
import type { HistoryEntry } from "./types";

const first = historyEntry("e1", [{ kind: "contact", id: "c1", before: null, after: contact("c1") }]);
const second = historyEntry("e2", [{ kind: "group", id: "g1", before: group("g1"), after: null }], { label: "Gruppe „Chor“ gelöscht" });
const line = (value: unknown) => JSON.stringify(value);

describe("reading the log text", () => {
  it("reads the entries newest first, ignores blank lines and counts unreadable ones", () => {
    const text = `${line(first)}\n\n   \n{\n${line(second)}\n`;
    expect(parseHistory(text)).toEqual({ entries: [second, first], skipped: 1 });
  });

  it("reads a line that ends in a carriage return, and a last line without a line feed", () => {
    expect(parseHistory(`${line(first)}\r\n${line(second)}`)).toEqual({ entries: [second, first], skipped: 0 });
  });

  it("keeps further keys and an empty list of changes", () => {
    const shrunk = { ...historyEntry("e3", []), summary: { contacts: 1200, groups: 0, events: 3 }, extra: [1] };
    expect(parseHistory(line(shrunk)).entries).toEqual([shrunk]);
  });

  const change = { kind: "contact", id: "c1", before: null, after: contact("c1") };
  it.each([
    ["a change of another kind", { ...first, changes: [{ ...change, kind: "tag" }] }],
    ["a change without after", { ...first, changes: [change, { kind: "contact", id: "c2", before: contact("c2") }] }],
    ["a change with neither state", { ...first, changes: [{ ...change, after: null }] }],
    ["a change whose state is a list", { ...first, changes: [{ ...change, after: [] }] }],
    ["a change without an id", { ...first, changes: [{ ...change, id: 7 }] }],
    ["changes that are no list", { ...first, changes: {} }],
    ["a label that is no text", { ...first, label: ["x"] }],
    ["an id that is no text", { ...first, id: null }],
    ["a time that is no text", { ...first, at: 1_700_000_000_000 }],
    ["a time no date function can read", { ...first, at: "gestern" }],
    ["a summary that is no object", { ...first, changes: [], summary: "viel" }],
    ["a summary with a count that is no whole number", { ...first, changes: [], summary: { contacts: "3", groups: 0, events: 0 } }],
    ["a summary with a count missing", { ...first, changes: [], summary: { contacts: 3, groups: 0 } }],
    ["a list", [first]],
    ["a text", "eintrag"],
    ["null", null],
  ])("skips and counts an entry with %s", (_case, value) => {
    expect(isValidEntry(value)).toBe(false);
    expect(parseHistory(`${line(value)}\n${line(first)}\n`)).toEqual({ entries: [first], skipped: 1 });
  });
});

describe("writing the log text", () => {
  it("writes the entries oldest first, every line ending in a line feed, and leaves the list as it was", () => {
    const entries: HistoryEntry[] = [second, first];
    expect(serializeHistory(entries)).toBe(`${line(first)}\n${line(second)}\n`);
    expect(entries).toEqual([second, first]);
    expect(parseHistory(serializeHistory(entries)).entries).toEqual(entries);
    expect(logText(entries)).toBe(serializeHistory(entries));
  });

  it("writes nothing for no entries", () => {
    expect(serializeHistory([])).toBe("");
    expect(runNow(serializeHistorySteps([]))).toEqual(new Uint8Array());
  });

  it("makes in steps the very bytes of the log text", () => {
    const members = Array.from({ length: 40_000 }, (_, i) => `c${i}`);
    const large = historyEntry("e3", [{ kind: "group", id: "g1", before: group("g1"), after: group("g1", { name: "Chor „Süd“", contactIds: members }) }]);
    const small = Array.from({ length: 3000 }, (_, i) => historyEntry(`s${i}`, [], { label: `„${i}“ 😀`, summary: { contacts: i, groups: 0, events: 1 } }));
    const entries = [entryOfBytes("e4", 70_000), large, ...small, second, first];
    const bytes = runNow(serializeHistorySteps(entries));
    expect(bytes).toEqual(new TextEncoder().encode(serializeHistory(entries)));
  });
});
