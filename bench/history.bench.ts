import { describe, expect, it } from "vitest";
import { MemoryFs } from "../ui/bridge/testing/memoryFs";
import {
  diffDatabases,
  entryLine,
  historyMaxBytes,
  parseHistory,
  useHistoryStore,
  utf8Length,
  type HistoryChange,
  type HistoryEntry,
} from "../ui/history";
import { fitEntry } from "../ui/history/entrySize";
import type { Contact, Database, Group } from "../ui/model";
import { generateDatabase } from "./lib/generateDatabase";
import { fixed, median, medianMs } from "./lib/timing";

// Figures of the change history: recording a change to one contact at
// 50,000 contacts (the difference and the entry's line, in milliseconds), and
// reading a full 20 MiB log at start against JSON.parse of the same lines.

async function medianMsAsync(run: () => Promise<unknown>, rounds = 7, warmup = 2): Promise<number> {
  for (let i = 0; i < warmup; i++) await run();
  const times: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const start = performance.now();
    await run();
    times.push(performance.now() - start);
  }
  return median(times);
}

const stamp = "2025-06-01T08:00:00.000Z";

/** The difference and the line, as `record` computes them. */
function diffAndLine(before: Database, after: Database): number {
  const changes = diffDatabases(before, after);
  return fitEntry({ id: "3f1c2d4e-5a6b-4c7d-8e9f-0a1b2c3d4e5f", at: stamp, label: "Kontakt bearbeitet", changes }).line.bytes;
}

describe("recording a change", () => {
  const db = generateDatabase({ contacts: 50_000, groups: 1_000, events: 500, seed: 3 });
  const largestGroup = db.groups.reduce((best, group, index) => (group.contactIds.length > db.groups[best].contactIds.length ? index : best), 0);

  /** 64 edits of different contacts; with `group`, each also joins a group
   * (which group for which edit). */
  function edits(group?: (round: number) => number): Database[] {
    const result: Database[] = [];
    for (let round = 0; round < 64; round++) {
      const index = (round * 7919) % db.contacts.length;
      const contacts: Contact[] = db.contacts.slice();
      contacts[index] = { ...contacts[index], city: `Ort ${round}`, updatedAt: stamp };
      let groups: Group[] = db.groups;
      if (group) {
        groups = db.groups.slice();
        const g = group(round);
        groups[g] = { ...groups[g], contactIds: [...groups[g].contactIds, contacts[index].id], updatedAt: stamp };
      }
      result.push({ ...db, contacts, groups });
    }
    return result;
  }

  it.each([
    ["one contact's fields", undefined],
    ["one contact's fields and a group it joins", (round: number) => (round * 37) % db.groups.length],
    [`one contact's fields and the largest group (${db.groups[largestGroup].contactIds.length} members, worst case)`, () => largestGroup],
  ])("at 50,000 contacts: %s", (name, group) => {
    const changed = edits(group);
    expect(diffDatabases(db, changed[0])).toHaveLength(group ? 2 : 1);
    const ms = medianMs((round) => diffAndLine(db, changed[round % changed.length]), 31, 5);
    const lineKb = diffAndLine(db, changed[changed.length - 1]) / 1024;
    console.log(`difference and line, ${name}: ${fixed(ms, 3)} ms for a line of ${fixed(lineKb, 1)} KB (target under 2 ms)`);
  });
});

/** Log entries of the kinds a year of use leaves, newest first, up to a log
 * of at most 20 MiB. */
function fullLog(db: Database): { entries: HistoryEntry[]; text: string } {
  const lines: string[] = [];
  let bytes = 0;
  let round = 0;
  while (true) {
    const contact = db.contacts[(round * 104_729) % db.contacts.length];
    const group = db.groups[round % db.groups.length];
    let changes: HistoryChange[];
    if (round % 50 === 0) {
      // a small import: twenty new contacts
      changes = db.contacts.slice(round % 40_000, (round % 40_000) + 20).map((c) => ({ kind: "contact", id: c.id, before: null, after: c }));
    } else if (round % 10 === 0) {
      changes = [
        { kind: "contact", id: contact.id, before: contact, after: null },
        { kind: "group", id: group.id, before: group, after: { ...group, contactIds: group.contactIds.filter((id) => id !== contact.id) } },
      ];
    } else {
      changes = [{ kind: "contact", id: contact.id, before: contact, after: { ...contact, phone: `030 ${round}`, updatedAt: stamp } }];
    }
    const line = entryLine({ id: `entry-${round}`, at: stamp, label: `Kontakt „${contact.firstName} ${contact.lastName}“ bearbeitet`, changes });
    const size = utf8Length(line);
    if (bytes + size > historyMaxBytes) break;
    bytes += size;
    lines.push(line);
    round++;
  }
  const text = lines.join("");
  const { entries, skipped } = parseHistory(text);
  expect(skipped).toBe(0);
  return { entries, text };
}

describe("reading the log at start", () => {
  it("a full 20 MiB log", async () => {
    const db = generateDatabase({ contacts: 50_000, groups: 1_000, events: 500, seed: 5 });
    const { entries, text } = fullLog(db);
    const bytes = utf8Length(text);
    // the lines as the read sees them: cut from the one decoded text
    const lines = text.split("\n").filter((line) => line !== "");

    // A read has to keep what it parsed, so the baseline keeps it too; the
    // figure without keeping it is printed beside it.
    const parseKeptMs = medianMs(() => lines.map((line) => JSON.parse(line) as unknown), 9, 2);
    const parseDroppedMs = medianMs(() => {
      for (const line of lines) JSON.parse(line);
    }, 9, 2);
    const readTextMs = medianMs(() => [parseHistory(text), utf8Length(text)], 9, 2);
    const decodeMs = medianMs(() => new TextDecoder().decode(new TextEncoder().encode(text)), 5, 1) - medianMs(() => new TextEncoder().encode(text), 5, 1);

    const mem = new MemoryFs();
    const uninstall = mem.install();
    try {
      mem.writeText("history.jsonl", text);
      const initMs = await medianMsAsync(async () => {
        useHistoryStore.setState(useHistoryStore.getInitialState(), true);
        await useHistoryStore.getState().init();
      });
      expect(useHistoryStore.getState()).toMatchObject({ ready: true, bytes, skipped: 0 });
      expect(useHistoryStore.getState().entries).toHaveLength(entries.length);
      expect(mem.calls.some((call) => call.command === "rename")).toBe(false);

      console.log(
        `log of ${fixed(bytes / 2 ** 20, 2)} MiB, ${entries.length} entries: ` +
          `JSON.parse of its lines ${fixed(parseKeptMs, 1)} ms keeping the values (${fixed(parseDroppedMs, 1)} ms dropping them); ` +
          `parsing, checking and measuring the log ${fixed(readTextMs, 1)} ms, ratio ${fixed(readTextMs / parseKeptMs)} ` +
          `(${fixed(readTextMs / parseDroppedMs)} against dropped values) (target at most 2)`,
      );
      console.log(
        `the store's start through the in-memory file service ${fixed(initMs, 1)} ms, ratio ${fixed(initMs / parseKeptMs)}, ` +
          `of which about ${fixed(decodeMs, 0)} ms decode the file's bytes (the file service's part)`,
      );
    } finally {
      uninstall();
    }
  });
});
