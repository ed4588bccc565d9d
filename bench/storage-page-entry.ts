// The page half of bench/storage.program.mjs, which bundles this file and
// runs it inside the real program's page: the data files layer as the UI
// ships it, over the real bridge. Only the benchmark loads it; the UI's own
// build never includes it.

import * as fs from "../ui/bridge/fs";
import { ipcTransport, setTransport } from "../ui/bridge/invoke";
import type { Database } from "../ui/model";
import { loadDatabase, saveDatabase } from "../ui/storage";

export interface BridgeCall {
  command: string;
  start: number;
  end: number;
}

export interface RoundTimes {
  /** JSON.stringify of the database, and the UTF-8 encoding of that text:
   * the save's own work in the page, timed apart. */
  stringify: number;
  encode: number;
  /** The save's bytes written once through the bridge. */
  send: number;
  save: number;
  /** "data.json" read once as text through the bridge. */
  read: number;
  parse: number;
  load: number;
  /** The save's bridge calls, relative to the save's start. */
  saveCalls: BridgeCall[];
  saveBytes: number;
  /** The longest time without an animation frame of the page during the
   * save, and during the send alone. */
  saveFrameGap: number;
  sendFrameGap: number;
  /** When the save and the send ran, in milliseconds since the epoch, for
   * the window's own frames, which the program records. */
  saveSpan: { start: number; end: number };
  sendSpan: { start: number; end: number };
}

const scratchFile = "bench-send.json";

// The bundle carries its own copy of the bridge client, so this transport
// sees the benchmark's calls only, never the running UI's.
let calls: BridgeCall[] | null = null;
setTransport(async (command, args, body) => {
  const start = performance.now();
  try {
    return await ipcTransport(command, args, body);
  } finally {
    calls?.push({ command, start, end: performance.now() });
  }
});

let db: Database | null = null;

const settle = () => new Promise((resolve) => setTimeout(resolve, 300));

const epochNow = () => performance.timeOrigin + performance.now();

/** Records animation frames until stopped; gives the longest time between
 * two of them, counting from the start and up to the stop. */
function watchFrames(): () => number {
  const start = performance.now();
  const stamps: number[] = [];
  let running = true;
  const tick = (time: number) => {
    stamps.push(time);
    if (running) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  return () => {
    running = false;
    const end = performance.now();
    let longest = 0;
    let previous = start;
    for (const stamp of stamps) {
      longest = Math.max(longest, stamp - previous);
      previous = Math.max(previous, stamp);
    }
    return Math.max(longest, end - previous);
  };
}

/** Timed from a quiet page, so that the collector's work on what the step
 * before left behind stays out of it. */
async function timeOf(run: () => unknown): Promise<number> {
  await settle();
  const start = performance.now();
  await run();
  return performance.now() - start;
}

async function loadCleanly(): Promise<Database> {
  const result = await loadDatabase();
  if (result.source !== "file" || result.repairs !== null) {
    throw new Error(`data.json did not load cleanly: ${result.source}, ${String(result.repairs)}`);
  }
  return result.db;
}

/** One round: each baseline beside the operation it is weighed against. */
async function round(): Promise<RoundTimes> {
  db ??= await loadCleanly();
  const current = db;
  // The bytes that the save writes, made beforehand: the baseline is the
  // transfer alone.
  let saveText = "";
  const stringify = await timeOf(() => {
    saveText = JSON.stringify(current);
  });
  let bytes = new Uint8Array();
  const encode = await timeOf(() => {
    bytes = new TextEncoder().encode(saveText);
  });
  saveText = "";
  // A new file, as the save's "data.json.tmp" is: replacing a large file
  // costs the file system more than making one.
  if (await fs.exists(scratchFile)) await fs.remove(scratchFile);
  let sendFrameGap = 0;
  const sendSpan = { start: 0, end: 0 };
  const send = await timeOf(async () => {
    const frames = watchFrames();
    sendSpan.start = epochNow();
    await fs.writeFile(scratchFile, bytes);
    sendSpan.end = epochNow();
    sendFrameGap = frames();
  });

  await settle();
  calls = [];
  const frames = watchFrames();
  const saveStart = performance.now();
  await saveDatabase(current);
  const save = performance.now() - saveStart;
  const saveFrameGap = frames();
  const saveSpan = { start: performance.timeOrigin + saveStart, end: performance.timeOrigin + saveStart + save };
  const saveCalls = calls.map((call) => ({ ...call, start: call.start - saveStart, end: call.end - saveStart }));
  calls = null;

  let text = "";
  const read = await timeOf(async () => {
    text = await fs.readTextFile("data.json");
  });
  const parse = await timeOf(() => JSON.parse(text));
  const load = await timeOf(async () => {
    db = await loadCleanly();
  });
  return {
    stringify,
    encode,
    send,
    save,
    read,
    parse,
    load,
    saveCalls,
    saveBytes: bytes.length,
    saveFrameGap,
    sendFrameGap,
    saveSpan,
    sendSpan,
  };
}

(globalThis as { __storageBench?: unknown }).__storageBench = { round };
