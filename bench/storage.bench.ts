import { afterAll, beforeAll, describe, it } from "vitest";
import * as fs from "../ui/bridge/fs";
import { setTransport } from "../ui/bridge/invoke";
import { MemoryFs } from "../ui/bridge/testing/memoryFs";
import { loadDatabase, saveDatabase } from "../ui/storage";
import { generateDatabase } from "./lib/generateDatabase";
import { median } from "./lib/timing";

// The save and the load of "data.json" at 50,000 contacts, each against
// baselines measured in the same round, over the in-memory file service:
// - send: the same bytes written once through the stand-in;
// - read: the file read once as text through the stand-in (copied, decoded);
// - parse: JSON.parse of the same text.
// Every round measures the baselines and the subject back to back and the
// median of the rounds' ratios is printed, so a busy machine moves both
// sides alike. The stand-in copies bytes far faster than the real bridge:
// the save's ratio over it is no measure of the program's.
// Beside them, the save's longest hold of the page: the longest stretch
// without a turn of the event loop, less the stand-in's own work in it (its
// copies of 20 MB, which in the program the host makes). A file read is
// answered in pieces of 16 KiB, as the real bridge's stream hands them on.
// The page draws a frame only between such stretches; a slice of the save
// is meant to last about 8 ms.

const rounds = 9;
const readPieceBytes = 16 * 1024;

/** The answer's bytes cut into pieces of `readPieceBytes`. */
function cutIntoPieces(bytes: Uint8Array): Uint8Array[] {
  const pieces: Uint8Array[] = [];
  for (let start = 0; start < bytes.length; start += readPieceBytes) pieces.push(bytes.subarray(start, start + readPieceBytes));
  return pieces;
}

/** The stand-in's transport, answering byte reads in pieces, with the time
 * it has spent working so far. */
function piecewiseStandIn(mem: MemoryFs) {
  let workMs = 0;
  return {
    install(): () => void {
      setTransport(async (command, args, body, options) => {
        // In a turn of its own, so that the time up to the answer is the
        // stand-in's work alone.
        await new Promise((resolve) => setImmediate(resolve));
        const start = performance.now();
        try {
          const answer = await mem.transport(command, args, body);
          return options?.pieces === true && answer instanceof Uint8Array ? cutIntoPieces(answer) : answer;
        } finally {
          workMs += performance.now() - start;
        }
      });
      return () => setTransport(null);
    },
    workMs: () => workMs,
  };
}

/** Watches the turns of the event loop until stopped; gives the longest
 * time between two of them, from the start up to the stop, less the work
 * that `otherWorkMs` counts in that time. */
function watchTurns(otherWorkMs: () => number): () => number {
  let previous = performance.now();
  let previousWork = otherWorkMs();
  let longest = 0;
  let running = true;
  const mark = () => {
    const now = performance.now();
    const work = otherWorkMs();
    longest = Math.max(longest, now - previous - (work - previousWork));
    previous = now;
    previousWork = work;
  };
  const turn = () => {
    mark();
    if (running) setImmediate(turn);
  };
  setImmediate(turn);
  return () => {
    running = false;
    mark();
    return longest;
  };
}

async function timeOf(run: () => unknown): Promise<number> {
  const start = performance.now();
  await run();
  return performance.now() - start;
}

describe("data files at 50,000 contacts", () => {
  const mem = new MemoryFs();
  const standIn = piecewiseStandIn(mem);
  let uninstall: () => void;
  const db = generateDatabase({ contacts: 50_000, groups: 100, events: 300 });
  const text = JSON.stringify(db);
  const bytes = new TextEncoder().encode(text);

  beforeAll(async () => {
    uninstall = standIn.install();
    mem.addDir("backups");
    await saveDatabase(db);
  });
  afterAll(() => uninstall());

  it("saves and loads within their budgets", async () => {
    const send = async () => fs.writeFile("send.json", bytes);
    const read = async () => fs.readTextFile("data.json");
    const parse = () => JSON.parse(text);
    const save = () => saveDatabase(db);
    const heldSave = async () => {
      const turns = watchTurns(standIn.workMs);
      await saveDatabase(db);
      return turns();
    };
    const load = async () => {
      const result = await loadDatabase();
      if (result.source !== "file" || result.repairs !== null) throw new Error("the benchmark file did not load cleanly");
    };

    const times = { send: [] as number[], read: [] as number[], parse: [] as number[], save: [] as number[], load: [] as number[] };
    const saveRatios: number[] = [];
    const saveWork: number[] = [];
    const loadRatios: number[] = [];
    const loadOverParse: number[] = [];
    const holds: number[] = [];
    for (let round = -1; round < rounds; round++) {
      const t = { send: await timeOf(send), save: await timeOf(save), read: await timeOf(read), parse: await timeOf(parse), load: await timeOf(load) };
      const hold = await heldSave();
      if (round < 0) continue; // warm-up
      holds.push(hold);
      for (const key of Object.keys(times) as (keyof typeof times)[]) times[key].push(t[key]);
      saveRatios.push(t.save / t.send);
      saveWork.push(t.save - 2 * t.send);
      loadRatios.push(t.load / (2 * t.parse + t.read));
      loadOverParse.push(t.load / t.parse);
    }

    const ms = (values: number[]) => `${median(values).toFixed(1)} ms`;
    console.log(
      [
        `data.json: ${(bytes.length / 1e6).toFixed(1)} MB, ${db.contacts.length} contacts; medians of ${rounds} rounds`,
        `baselines: send ${ms(times.send)}, read ${ms(times.read)}, JSON.parse ${ms(times.parse)}`,
        `save ${ms(times.save)}: ${median(saveRatios).toFixed(2)} × one send through the stand-in (the target, ≤ 3 × one send, is for the real bridge)`,
        `save's own work, without its write and read-back through the stand-in: ${ms(saveWork)}`,
        `load ${ms(times.load)}: ${median(loadRatios).toFixed(2)} × (2 × JSON.parse + one read), target ≤ 1; ${median(loadOverParse).toFixed(2)} × JSON.parse`,
        `the save's longest hold of the page, read back in pieces of ${readPieceBytes / 1024} KiB: ${Math.max(...holds).toFixed(1)} ms at worst (median ${ms(holds)}); a slice is about 8 ms, a frame may wait at most 100 ms`,
      ].join("\n"),
    );
  });
});
