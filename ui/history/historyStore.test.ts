import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../bridge/invoke";
import { MemoryFs, osErrorText } from "../bridge/testing/memoryFs";
import { nowIso, type Database } from "../model";
import { diffDatabases } from "./diff";
import { canRevert, entryLine, historyEntryMaxBytes, historyMaxBytes, historyTrimBytes, utf8Length } from "./entrySize";
import { entryTooLargeMessage, useHistoryStore } from "./historyStore";
import { parseHistory } from "./logText";
import { contact, database, entryOfBytes, historyEntry, logText } from "./testing/fixtures";
import type { HistoryEntry } from "./types";
import { historyWriteChain } from "./writeQueue";

// Tests that write and read logs of about 20 MiB.
const bigLog = 60_000;

let mem: MemoryFs;
let uninstall: () => void;
const store = () => useHistoryStore.getState();
const fileText = () => mem.readText("history.jsonl");
const fileBytes = () => mem.files.get("history.jsonl")?.length ?? 0;
const commands = () => mem.calls.map((call) => call.command);

beforeEach(() => {
  useHistoryStore.setState(useHistoryStore.getInitialState(), true);
  mem = new MemoryFs();
  uninstall = mem.install();
});
afterEach(async () => {
  await historyWriteChain;
  uninstall();
});

/** Makes every call of the command wait until `release`, before it reaches
 * the file service or, with `answerLater`, after it has acted there and
 * before its answer arrives. `reached` settles at the first such call. */
function hold(command: string, answerLater = false): { reached: Promise<void>; release: () => void } {
  let release!: () => void;
  let arrive!: () => void;
  const released = new Promise<void>((resolve) => (release = resolve));
  const reached = new Promise<void>((resolve) => (arrive = resolve));
  setTransport(async (name, args, body) => {
    if (name !== `plugin:fs|${command}`) return mem.transport(name, args, body);
    arrive();
    if (answerLater) {
      const answer = await mem.transport(name, args, body).then(
        (value) => () => value,
        (error: unknown) => () => Promise.reject(error),
      );
      await released;
      return answer();
    }
    await released;
    return mem.transport(name, args, body);
  });
  return { reached, release };
}

const start = database({ contacts: [contact("c1")] });
function addContact(db: Database, id: string, fields = {}): Database {
  return { ...db, contacts: [...db.contacts, contact(id, fields)] };
}
/** A newest-first log of entries of the given sizes. */
function sizedLog(sizes: number[]): HistoryEntry[] {
  return sizes.map((bytes, i) => entryOfBytes(`old${i}`, bytes));
}

describe("recording", () => {
  it("records nothing, and touches no file, for a change to the sets of distinct people only", async () => {
    await store().init();
    mem.calls.length = 0;
    store().record("Als verschiedene Personen markiert", start, { ...start, distinctPersons: [["c1", "c2"]] });
    await historyWriteChain;
    expect(store().entries).toEqual([]);
    expect(mem.calls).toEqual([]);
  });

  it("appends one line per change and tracks the log's size in UTF-8", async () => {
    await store().init();
    const withJörg = addContact(start, "c2", { firstName: "Jörg" });
    const inKöln = { ...withJörg, contacts: [start.contacts[0], contact("c2", { firstName: "Jörg", city: "Köln" })] };
    store().record("Kontakt „Jörg“ angelegt", start, withJörg);
    store().record("Kontakt „Jörg“ bearbeitet", withJörg, inKöln);
    await historyWriteChain;

    const [newest, older] = store().entries;
    expect(newest.changes).toEqual(diffDatabases(withJörg, inKöln));
    expect(older.label).toBe("Kontakt „Jörg“ angelegt");
    expect(newest.at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(fileText()).toBe(logText(store().entries));
    expect(store().bytes).toBe(fileBytes());
    expect(commands().filter((c) => c === "write_text_file")).toHaveLength(2);
  });

  it("keeps a change too large for one line only as counts", async () => {
    await store().init();
    const huge = addContact(start, "c2", { notes: "ü".repeat(historyEntryMaxBytes / 2) });
    store().record("Import", start, huge);
    await historyWriteChain;
    const [entry] = store().entries;
    expect(entry.summary).toEqual({ contacts: 1, groups: 0, events: 0 });
    expect(canRevert(entry)).toBe(false);
    expect(fileText()).toBe(entryLine(entry));
  });

  it("cuts the history to 18 MiB and rewrites the log when a change would take it past 20 MiB", async () => {
    const old = sizedLog(Array(10).fill(2_097_100));
    mem.writeText("history.jsonl", logText(old));
    await store().init();
    expect(store().bytes).toBe(20_971_000);

    const after = addContact(start, "c2");
    const bare = utf8Length(entryLine({ id: crypto.randomUUID(), at: nowIso(), label: "", changes: diffDatabases(start, after) }));
    mem.calls.length = 0;
    store().record("x".repeat(600 - bare), start, after);
    await historyWriteChain;

    const entries = store().entries;
    expect(utf8Length(entryLine(entries[0]))).toBe(600);
    expect(entries.slice(1)).toEqual(old.slice(0, 8));
    expect(store().bytes).toBe(600 + 8 * 2_097_100);
    expect(store().bytes).toBeLessThanOrEqual(historyTrimBytes);
    expect(fileText()).toBe(logText(entries));
    expect(mem.calls.filter((c) => c.command === "write_text_file").map((c) => c.args.path)).toEqual(["history.jsonl.tmp"]);
  }, bigLog);

  it("refuses a change whose entry is too large even as counts, and the log keeps every older entry", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    const old = sizedLog([1_000_000, 1_100_000]);
    mem.writeText("history.jsonl", logText(old));
    await store().init();

    store().record("x".repeat(19 * 1024 * 1024), start, addContact(start, "c2"));
    await historyWriteChain;
    expect(store()).toMatchObject({ entries: old, bytes: 2_100_000, error: entryTooLargeMessage });
    expect(fileText()).toBe(logText(old));
    expect(errors).toHaveBeenCalledWith("Verlauf konnte nicht geschrieben werden:", entryTooLargeMessage);

    store().record("danach", start, addContact(start, "c3"));
    await historyWriteChain;
    expect(store().entries.map((entry) => entry.label)).toEqual(["danach", "Eintrag old0", "Eintrag old1"]);
    expect(fileText()).toBe(logText(store().entries));
  }, bigLog);
});

describe("reading the log at start", () => {
  it.each([
    ["exactly 20 MiB is taken as it is", [...Array(10).fill(historyEntryMaxBytes)], 10, historyMaxBytes, false],
    ["one byte more is cut to 18 MiB and rewritten", [...Array(9).fill(historyEntryMaxBytes), historyEntryMaxBytes + 1], 9, historyTrimBytes, true],
  ])("a log of %s", async (_case, sizes, kept, bytes, rewritten) => {
    const log = sizedLog(sizes);
    const text = logText(log);
    mem.writeText("history.jsonl", text);
    await store().init();
    await historyWriteChain;

    expect(store()).toMatchObject({ ready: true, skipped: 0, bytes, entries: log.slice(0, kept) });
    expect(commands().includes("rename")).toBe(rewritten);
    expect(fileBytes()).toBe(bytes);
  }, bigLog);

  it("brings a log over 20 MiB under the limit also when most of it is unreadable", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    const readable = sizedLog([500, 400]);
    const junk = ("kaputt " + "ä".repeat(1_000_000) + "\n").repeat(11);
    mem.writeText("history.jsonl", junk + logText(readable));
    await store().init();
    await historyWriteChain;

    expect(store()).toMatchObject({ ready: true, skipped: 11, bytes: 900, entries: readable });
    expect(fileText()).toBe(logText(readable));
    expect(errors).not.toHaveBeenCalled();
  }, bigLog);

  // The read does not go through the write queue, so the change's append can
  // reach the file on either side of it.
  it.each([
    ["after the read", "write_text_file"],
    ["before the read", "read_text_file"],
  ])("merges a change recorded while the log is read, when it reaches the file %s", async (_case, held) => {
    const old = [historyEntry("o2", []), historyEntry("o1", [])];
    mem.writeText("history.jsonl", logText(old));
    const gate = hold(held);
    const reading = store().init();
    if (held === "read_text_file") await gate.reached;
    store().record("Kontakt angelegt", start, addContact(start, "c2"));
    const early = store().entries[0];
    expect(store()).toMatchObject({ ready: false, bytes: 0, entries: [early] });
    if (held === "read_text_file") {
      await historyWriteChain;
      expect(fileText()).toBe(logText([early, ...old]));
      gate.release();
      await reading;
    } else {
      await reading;
      expect(fileText()).toBe(logText(old));
      gate.release();
    }
    await historyWriteChain;

    expect(store().entries).toEqual([early, ...old]);
    expect(fileText()).toBe(logText([early, ...old]));
    expect(store().bytes).toBe(fileBytes());
    expect(commands().filter((c) => c === "rename")).toHaveLength(1);
  });

  it.each([
    ["a small log", [300, 300], true],
    ["a log over 20 MiB", [...Array(10).fill(historyEntryMaxBytes), 300], true],
    ["a small log whose read then fails", [300, 300], false],
  ])("does not bring back %s that was cleared while it was read", async (_case, sizes, readFirst) => {
    mem.writeText("history.jsonl", logText(sizedLog(sizes)));
    const gate = hold("read_text_file", readFirst);
    const reading = store().init();
    await gate.reached;
    store().record("vorher", start, addContact(start, "c2"));
    await store().clear();
    store().record("nachher", start, addContact(start, "c3"));
    const kept = store().entries;
    gate.release();
    await reading;
    await historyWriteChain;

    expect(kept.map((e) => e.label)).toEqual(["nachher"]);
    expect(store()).toMatchObject({ ready: true, skipped: 0, error: null, entries: kept, bytes: utf8Length(entryLine(kept[0])) });
    expect(fileText()).toBe(logText(kept));
  }, bigLog);

  it("reads the log once, also when started twice", async () => {
    mem.writeText("history.jsonl", logText([historyEntry("o1", [])]));
    await Promise.all([store().init(), store().init()]);
    await store().init();
    expect(commands().filter((c) => c === "read_text_file")).toHaveLength(1);
    expect(store().entries).toHaveLength(1);
  });

  it("becomes ready with the error when the log cannot be read, keeps what was recorded, and appends behind the old lines", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    const oldText = "alte Zeile\n";
    mem.writeText("history.jsonl", oldText);
    mem.failOnce("read_text_file", "EACCES");
    const reading = store().init();
    store().record("früh", start, addContact(start, "c2"));
    await reading;
    store().record("später", start, addContact(start, "c3"));
    await historyWriteChain;

    const message = "„history.jsonl“ konnte nicht gelesen werden: Permission denied (os error 13)";
    expect(store()).toMatchObject({ ready: true, error: message, skipped: 0 });
    expect(store().entries.map((e) => e.label)).toEqual(["später", "früh"]);
    // Both count toward the size, the one recorded during the read too.
    expect(store().bytes).toBe(utf8Length(logText(store().entries)));
    expect(errors).toHaveBeenCalledWith("Verlauf konnte nicht gelesen werden:", message);
    expect(fileText()).toBe(oldText + logText(store().entries));
  });
});

describe("errors and clearing", () => {
  it("shows a failed write until dismissed, also across a clear, and still records later changes", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    await store().init();
    mem.failOnce("write_text_file", "ENOSPC");
    store().record("eins", start, addContact(start, "c2"));
    store().record("zwei", start, addContact(start, "c3"));
    await historyWriteChain;
    const message = "„history.jsonl“ konnte nicht geschrieben werden: No space left on device (os error 28)";
    expect(store().error).toBe(message);
    expect(store().entries).toHaveLength(2);
    // The later entry waits behind the one that failed.
    expect(fileText()).toBeUndefined();
    store().catchUp();
    await historyWriteChain;
    expect(fileText()).toBe(logText(store().entries));

    await store().clear();
    expect(store()).toMatchObject({ entries: [], bytes: 0, skipped: 0, ready: true, error: message });
    expect(mem.files.has("history.jsonl")).toBe(false);
    store().dismissError();
    expect(store().error).toBeNull();
  });

  it("completes a clear only once the writes queued before it have run", async () => {
    await store().init();
    const gate = hold("write_text_file");
    store().record("eins", start, addContact(start, "c2"));
    let cleared = false;
    const clearing = store().clear().then(() => (cleared = true));
    await gate.reached;
    expect(cleared).toBe(false);
    gate.release();
    await clearing;
    expect(mem.files.has("history.jsonl")).toBe(false);
  });
});

describe("a full disk", () => {
  const noSpace = `„history.jsonl“ konnte nicht geschrieben werden: ${osErrorText("ENOSPC")}`;
  const ids = (text: string | undefined) => parseHistory(text ?? "").entries.map((entry) => entry.id);
  const quiet = () => vi.spyOn(console, "error").mockImplementation(() => {});

  it("holds an append it cut short and every later one, and the catch-up writes each once, in order, when there is room", async () => {
    quiet();
    const old = sizedLog([300, 300]);
    mem.writeText("history.jsonl", logText(old));
    await store().init();
    const free = mem.fillDisk(20);
    store().record("eins", start, addContact(start, "c2"));
    store().record("zwei", start, addContact(start, "c3"));
    await historyWriteChain;
    // Twenty bytes of the first line are in the file; the second waits.
    expect(fileBytes()).toBe(utf8Length(logText(old)) + 20);
    expect(store().unwritten?.error).toBe(noSpace);

    store().catchUp();
    await historyWriteChain;
    expect(mem.list("")).toEqual(["history.jsonl"]);
    expect(store().unwritten).not.toBeNull();

    free();
    store().catchUp();
    await historyWriteChain;
    expect(fileText()).toBe(logText(store().entries));
    expect(ids(fileText())).toEqual(store().entries.map((entry) => entry.id));
    expect(store().entries.map((entry) => entry.label)).toEqual(["zwei", "eins", "Eintrag old0", "Eintrag old1"]);
    expect(mem.list("")).toEqual(["history.jsonl"]);
    expect(store().unwritten).toBeNull();

    store().record("drei", start, addContact(start, "c4"));
    await historyWriteChain;
    expect(fileText()).toBe(logText(store().entries));
  });

  it("writes a trim that failed, and the entries after it, with the catch-up: under the limit, and its temporary file gone", async () => {
    quiet();
    const old = sizedLog(Array(10).fill(2_097_100));
    mem.writeText("history.jsonl", logText(old));
    await store().init();
    const free = mem.fillDisk(5_000_000);
    store().record("x".repeat(2000), start, addContact(start, "c2"));
    store().record("danach", start, addContact(start, "c3"));
    await historyWriteChain;
    // The rewrite stopped at the room there was; the old log stands whole.
    expect(fileText()).toBe(logText(old));
    expect(mem.list("")).toEqual(["history.jsonl"]);
    expect(store().unwritten?.error).toBe(`„history.jsonl.tmp“ konnte nicht geschrieben werden: ${osErrorText("ENOSPC")}`);

    free();
    store().catchUp();
    await historyWriteChain;
    expect(fileText()).toBe(logText(store().entries));
    expect(store().entries.slice(0, 2).map((entry) => entry.label)).toEqual(["danach", "x".repeat(2000)]);
    expect(fileBytes()).toBeLessThanOrEqual(historyTrimBytes);
    expect(mem.list("")).toEqual(["history.jsonl"]);
  }, bigLog);

  it("appends the waiting entries behind the lines of a log it could not read, each once however often the disk fills again", async () => {
    quiet();
    const oldText = "alte Zeile\n";
    mem.writeText("history.jsonl", oldText);
    mem.failOnce("read_text_file", "EACCES");
    await store().init();
    mem.fillDisk(10);
    store().record("eins", start, addContact(start, "c2"));
    store().record("zwei", start, addContact(start, "c3"));
    await historyWriteChain;
    const [zwei, eins] = store().entries;

    // Room for the first waiting line and a piece of the second.
    mem.capacity = mem.usedBytes() + 1 + utf8Length(entryLine(eins)) + 5;
    store().catchUp();
    await historyWriteChain;
    expect(store().unwritten?.entries).toEqual([zwei]);

    mem.capacity = null;
    store().catchUp();
    await historyWriteChain;
    expect(store().unwritten).toBeNull();
    expect(fileText()!.startsWith(oldText)).toBe(true);
    // The old line and the two cut short stay lines of their own.
    expect(parseHistory(fileText()!)).toMatchObject({ skipped: 3 });
    expect(ids(fileText())).toEqual([zwei.id, eins.id]);
  });
});
