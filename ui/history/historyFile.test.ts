import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MemoryFs } from "../bridge/testing/memoryFs";
import { appendHistoryEntry, deleteHistoryFile, parseHistoryInSlices, readHistoryFile, rewriteHistoryFile } from "./historyFile";
import { parseHistory } from "./logText";
import { contact, historyEntry, logText } from "./testing/fixtures";
import { historyWriteChain, onHistoryWriteFailure, queueHistoryWrite } from "./writeQueue";

const first = historyEntry("e1", [{ kind: "contact", id: "c1", before: null, after: contact("c1", { lastName: "Möller" }) }]);
const second = historyEntry("e2", [{ kind: "contact", id: "c1", before: contact("c1"), after: null }]);

let mem: MemoryFs;
let uninstall: () => void;
beforeEach(() => {
  mem = new MemoryFs();
  uninstall = mem.install();
});
afterEach(() => uninstall());

describe("the log file", () => {
  it("reads a missing log as an empty history, creating the data folder first", async () => {
    mem.dirs.delete("");
    expect(await readHistoryFile()).toEqual({ entries: [], skipped: 0, bytes: 0 });
    expect(mem.calls[1]).toEqual({ command: "mkdir", args: { path: "", recursive: true } });
  });

  it("counts the whole text in UTF-8, blank and unreadable lines included", async () => {
    const text = logText([second, first]) + "\n kaputt: äöü\n";
    mem.writeText("history.jsonl", text);
    expect(await readHistoryFile()).toEqual({ entries: [second, first], skipped: 1, bytes: new TextEncoder().encode(text).length });
  });

  it("parses a log larger than one slice a slice at a time, to the same entries", async () => {
    const entries = Array.from({ length: 1200 }, (_, i) =>
      historyEntry(`e${i}`, [{ kind: "contact", id: `c${i}`, before: null, after: contact(`c${i}`, { notes: "ä".repeat(500) }) }]),
    );
    const text = logText(entries.slice(0, 600)) + "\n  \n{kaputt\n" + logText(entries.slice(600)) + "nicht json";
    const pause = vi.fn(async () => {});
    const sliced = await parseHistoryInSlices(text, pause);
    expect(pause).toHaveBeenCalled();
    expect(sliced).toEqual(parseHistory(text));
    expect(sliced.entries[0].id).toBe("e600");
    expect(sliced.skipped).toBe(2);
  });

  it("appends one line per entry, creating the log", async () => {
    await appendHistoryEntry(first);
    await appendHistoryEntry(second);
    expect(mem.readText("history.jsonl")).toBe(logText([second, first]));
  });

  it("replaces the log through the temporary file, and leaves the old log whole when that fails", async () => {
    mem.writeText("history.jsonl", logText([first]));
    mem.failOnce("rename", "ENOSPC");
    await expect(rewriteHistoryFile([second, first])).rejects.toMatch(/umbenannt werden/);
    expect(mem.readText("history.jsonl")).toBe(logText([first]));

    await rewriteHistoryFile([second]);
    expect(mem.readText("history.jsonl")).toBe(logText([second]));
    expect(mem.list("")).toEqual(["history.jsonl"]);
    expect(mem.calls.filter((c) => c.command === "write_text_file").map((c) => c.args)).toEqual([
      { path: "history.jsonl.tmp", append: false },
      { path: "history.jsonl.tmp", append: false },
    ]);
  });

  it("deletes the log and leaves a left-over temporary file alone", async () => {
    await deleteHistoryFile();
    mem.writeText("history.jsonl", logText([first]));
    mem.writeText("history.jsonl.tmp", "halb");
    await deleteHistoryFile();
    expect(mem.list("")).toEqual(["history.jsonl.tmp"]);
  });
});

describe("the write queue", () => {
  it("runs tasks one after another in their order, and goes on after a failed one without repeating it", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    const messages: string[] = [];
    const stop = onHistoryWriteFailure((message) => messages.push(message));
    const ran: string[] = [];
    const task = (name: string, fail?: unknown) => async () => {
      ran.push(`${name} start`);
      await Promise.resolve();
      ran.push(`${name} end`);
      if (fail !== undefined) throw fail;
    };
    queueHistoryWrite(task("a"));
    queueHistoryWrite(task("b", "„history.jsonl“ konnte nicht geschrieben werden: Input/output error (os error 5)"));
    queueHistoryWrite(task("c", new Error("kaputt")));
    queueHistoryWrite(task("d"));
    await historyWriteChain;
    stop();

    expect(ran).toEqual(["a start", "a end", "b start", "b end", "c start", "c end", "d start", "d end"]);
    expect(messages).toEqual(["„history.jsonl“ konnte nicht geschrieben werden: Input/output error (os error 5)", "kaputt"]);
    expect(errors.mock.calls.map((call) => call[0])).toEqual(["Verlauf konnte nicht geschrieben werden:", "Verlauf konnte nicht geschrieben werden:"]);
  });
});
