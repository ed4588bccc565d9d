// The save and the load of "data.json" at 50,000 contacts in the real program
// (its test build, PELLAVO_BINARY, default build/pellavo_e2e), run under a
// display (xvfb-run -a node bench/storage.program.mjs). The data files layer
// as the UI ships it is bundled from bench/storage-page-entry.ts and run in
// the program's page, over the real bridge and the real disk. Each round
// measures, back to back:
// - send: the save's bytes written once through the bridge ("plugin:fs|write_file");
// - save: `saveDatabase` (serialised in slices and written in pieces of about
//   a MiB as they are made, each read back and compared by the host, copied,
//   renamed): its time is that from the save's start to the change in
//   data.json (goal ≤ 1 s);
// - read: "data.json" read once as text through the bridge;
// - parse: JSON.parse of that text;
// - load: `loadDatabase` of the clean file, with its repair.
// Printed: save / send (target ≤ 3) and load / (2 × parse + read) (target
// ≤ 1, that is, at most 2 × JSON.parse plus one bridge read), each the
// median of the rounds' own ratios, so that a busy machine moves both sides
// alike; the window's longest frame gap during a save (target < 100 ms),
// the worst of the rounds, with that of one send alone, and the page's own
// (goal: held < 50 ms), beside the idle page's own gap of the same run; with
// the median times and the steps of the median save.
// The window's frames are those of its GTK frame clock, which the test build
// records with PELLAVO_TEST_FRAMES set: a frame comes only when the host's
// main loop is free. The page's own animation frames are printed beside
// them; they run in the web process and go on while the host is busy, so
// they show the page's share only. Under Xvfb the web view draws at its pace
// only without the DMA-BUF renderer: WEBKIT_DISABLE_DMABUF_RENDERER=1.

import path from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { sleep, startApp, waitUntil } from "../e2e/harness.mjs";
import { longestFrameGap } from "./lib/pageProbes.mjs";
import { loadGenerator, median } from "./lib/programs.mjs";
import { longestGap, windowFrames } from "./lib/windowFrames.mjs";

const contactCount = 50_000;
const rounds = 9;
const here = path.dirname(fileURLToPath(import.meta.url));

/** The page half as one script that the page runs as it is. */
async function pageScript() {
  const output = await build({
    configFile: false,
    logLevel: "warn",
    build: {
      write: false,
      minify: false,
      target: "es2022",
      lib: { entry: path.join(here, "storage-page-entry.ts"), formats: ["iife"], name: "storageBench" },
    },
  });
  const bundles = Array.isArray(output) ? output : [output];
  for (const bundle of bundles) {
    if (!("output" in bundle)) continue;
    for (const chunk of bundle.output) if (chunk.type === "chunk") return chunk.code;
  }
  throw new Error("the page script was not built");
}


/** @param {string} name @param {number} ms */
const line = (name, ms) => `${name.padEnd(40)} ${ms.toFixed(1).padStart(8)} ms`;

/**
 * The app's own start writes the day's backup (the whole database, read back)
 * and cleans up photos; the rounds wait until that has passed.
 * @param {import("../e2e/harness.mjs").App} app
 */
async function waitForQuietStart(app) {
  await waitUntil(() => app.script('return document.querySelector("tr[data-contact-id]") !== null'), {
    interval: 50,
    timeout: 120_000,
    message: "the contact list",
  });
  await waitUntil(
    async () => {
      const names = /** @type {{ name: string }[]} */ (await app.invoke("plugin:fs|read_dir", { path: "backups" }));
      return names.some((entry) => /^auto-\d{4}-\d\d-\d\d\.json$/.test(entry.name)) && !names.some((entry) => entry.name.endsWith(".tmp"));
    },
    { interval: 200, timeout: 120_000, message: "the day's backup" },
  );
  // The photo clean-up starts 5 s after the history was read.
  await sleep(6_000);
}

/**
 * @typedef {{ command: string, start: number, end: number }} BridgeCall
 * @typedef {{ start: number, end: number }} Span
 * @typedef {{ stringify: number, encode: number, send: number, save: number, read: number, parse: number, load: number, saveCalls: BridgeCall[], saveBytes: number, saveFrameGap: number, sendFrameGap: number, saveSpan: Span, sendSpan: Span }} RoundTimes
 * @typedef {RoundTimes & { saveWindowGap: number, sendWindowGap: number }} MeasuredRound
 */

/** @param {import("../e2e/harness.mjs").App} app @returns {Promise<RoundTimes>} */
async function runRound(app) {
  const outcome = /** @type {{ ok: true, times: RoundTimes } | { ok: false, error: string }} */ (
    await app.requireDriver().executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      window.__storageBench.round().then((times) => done({ ok: true, times }), (error) => done({ ok: false, error: String(error) }));
    `)
  );
  if (!outcome.ok) throw new Error(`a round failed in the page: ${outcome.error}`);
  return outcome.times;
}

/** @param {number} worst @param {number} median */
const gapText = (worst, median) => `${worst.toFixed(0).padStart(4)} ms (${median.toFixed(0)} ms)`;

/** The save's calls, a run of calls of one command on one line.
 * @param {BridgeCall[]} calls @param {number} total */
function describeSave(calls, total) {
  const lines = [];
  let previousEnd = 0;
  let inPage = 0;
  for (let i = 0; i < calls.length; ) {
    let j = i;
    let spent = 0;
    for (; j < calls.length && calls[j].command === calls[i].command; j++) {
      inPage += Math.max(0, calls[j].start - previousEnd);
      previousEnd = calls[j].end;
      spent += calls[j].end - calls[j].start;
    }
    lines.push(`  ${line(j - i > 1 ? `${calls[i].command} × ${j - i}` : calls[i].command, spent)}`);
    i = j;
  }
  inPage += Math.max(0, total - previousEnd);
  lines.push(`  ${line("between the calls (serialise, compare)", inPage)}`);
  return lines.join("\n");
}

async function main() {
  const binary = process.env.PELLAVO_BINARY ?? path.join(here, "../build/pellavo_e2e");
  const [generateDatabase, script] = await Promise.all([loadGenerator(), pageScript()]);
  const db = generateDatabase({ contacts: contactCount, groups: 100, events: 300 });
  // Without photo files: the app's start would look for each of them, and
  // photos are no part of "data.json"'s save or load.
  for (const contact of db.contacts) delete contact.avatarFile;
  const text = JSON.stringify(db);

  const app = await startApp({
    binary,
    files: { "data.json": text },
    waitForPage: false,
    env: { WEBKIT_DISABLE_DMABUF_RENDERER: "1", PELLAVO_TEST_FRAMES: "1" },
  });
  try {
    await app.waitForPage();
    await waitForQuietStart(app);
    await app.requireDriver().manage().setTimeouts({ script: 120_000 });
    await app.script(script);
    // What the page's frames show with nothing to do, on this machine now.
    const idleGap = await longestFrameGap(app, 3_000);

    /** @type {MeasuredRound[]} */
    const measured = [];
    for (let index = -1; index < rounds; index++) {
      const times = await runRound(app);
      await sleep(100); // the last frames reach the log
      const frames = windowFrames(app);
      const round = { ...times, saveWindowGap: longestGap(frames, times.saveSpan), sendWindowGap: longestGap(frames, times.sendSpan) };
      if (index >= 0) measured.push(round); // the first round warms up
    }

    /** @param {(t: MeasuredRound) => number} pick */
    const med = (pick) => median(measured.map(pick));
    const saveRatio = med((t) => t.save / t.send);
    const loadRatio = med((t) => t.load / (2 * t.parse + t.read));
    const typical = measured.find((t) => t.save === med((m) => m.save)) ?? measured[0];
    const worst = (/** @type {(t: MeasuredRound) => number} */ pick) => Math.max(...measured.map(pick));
    console.log(
      [
        `data.json in the real program: ${(measured[0].saveBytes / 1e6).toFixed(1)} MB, ${contactCount} contacts; medians of ${rounds} rounds`,
        line("send (write_file of the bytes)", med((t) => t.send)),
        line("save", med((t) => t.save)),
        line("  JSON.stringify, timed apart", med((t) => t.stringify)),
        line("  TextEncoder, timed apart", med((t) => t.encode)),
        line("read (read_text_file, decoded)", med((t) => t.read)),
        line("JSON.parse", med((t) => t.parse)),
        line("load (with repair)", med((t) => t.load)),
        `the median save's steps:`,
        describeSave(typical.saveCalls, typical.save),
        `ratios, the median of the rounds' own:`,
        `save / send:               ${saveRatio.toFixed(2)}   target ≤ 3`,
        `the save, to data.json:    ${med((t) => t.save).toFixed(0).padStart(4)} ms (the worst ${worst((t) => t.save).toFixed(0)} ms)   goal ≤ 1000 ms`,
        `load / (2 × parse + read): ${loadRatio.toFixed(2)}   target ≤ 1: at most 2 × JSON.parse plus one bridge read`,
        `the window's longest frame gap, the worst of the rounds (their median):`,
        `during a save:             ${gapText(worst((t) => t.saveWindowGap), med((t) => t.saveWindowGap))}   target < 100 ms`,
        `during one send alone:     ${gapText(worst((t) => t.sendWindowGap), med((t) => t.sendWindowGap))}`,
        `the page's own animation frames, likewise (the idle page's own longest gap over 3 s: ${idleGap.toFixed(0)} ms):`,
        `during a save:             ${gapText(worst((t) => t.saveFrameGap), med((t) => t.saveFrameGap))}   goal: the page held < 50 ms, a gap about the idle one`,
        `during one send alone:     ${gapText(worst((t) => t.sendFrameGap), med((t) => t.sendFrameGap))}`,
      ].join("\n"),
    );
  } finally {
    await app.quit();
    await app.cleanUp();
  }
}

await main();
