// Steps over the whole book at 50,000 contacts in the real program (its test
// build, PELLAVO_BINARY, default build/pellavo_e2e), run under a display
// (xvfb-run -a node bench/book-steps.program.mjs), with the renderer that
// draws frames under Xvfb. Each step is started from the page's own script
// (a click sent through WebDriver alone leaves 100–160 ms between frames)
// and timed to what the user sees at its end. Printed, each beside its goal
// and the idle page's own longest frame gap of the same run:
// - restoring yesterday's daily backup: "Zurückholen" to the question, and
//   the question's "Zurückholen" to the restored list's message;
// - the full backup export: "Backup exportieren" to its report, with the
//   window's own frame gap (the host takes the file's body meanwhile);
// - restoring that file, and a plain copy of data.json, through the card's
//   file input, to the report;
// - the start: the page's longest frame gap from its load to 2 s after the
//   list's first rows (parsing and repairing the book in that time);
// - the memory of the program with its web processes, 25, 30 and 35 s after
//   the start, at 50,000 contacts above the same at 20, over data.json's size.

import { readFileSync, readdirSync } from "node:fs";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { sleep, startApp, waitUntil } from "../e2e/harness.mjs";
import { fmt, frameEnv, longestFrameGap } from "./lib/pageProbes.mjs";
import { loadGenerator, waitForDaysBackup } from "./lib/programs.mjs";
import { longestGap, windowFrames } from "./lib/windowFrames.mjs";

const contactCount = 50_000;
const smallCount = 20;
const env = { ...frameEnv, PELLAVO_TEST_FRAMES: "1" };

/** The local calendar day `days` before today, as YYYY-MM-DD. @param {number} days */
function localDay(days) {
  const date = new Date(Date.now() - days * 86_400_000);
  const pad = (/** @type {number} */ n) => String(n).padStart(2, "0");
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

// Arms a watch of the page's animation frames from `startType` (an event
// seen while capturing, or "now") to the moment an element matches the
// XPath `doneXpath`, polled every 5 ms; with the span in wall-clock
// milliseconds for the window's frames.
const armStep = `
  const [startType, doneXpath] = arguments;
  const done = () => document.evaluate(doneXpath, document, null, 9, null).singleNodeValue !== null;
  const step = { finished: false, start: 0, end: 0, gap: 0, startEpoch: 0, endEpoch: 0 };
  window.__step = step;
  let last = 0;
  const tick = () => {
    const now = performance.now();
    step.gap = Math.max(step.gap, now - last);
    last = now;
    if (!step.finished) requestAnimationFrame(tick);
  };
  const begin = () => {
    step.start = last = performance.now();
    step.startEpoch = Date.now();
    requestAnimationFrame(tick);
    const poll = () => {
      if (done()) {
        step.end = performance.now();
        step.endEpoch = Date.now();
        step.finished = true;
      } else setTimeout(poll, 5);
    };
    setTimeout(poll, 0);
  };
  if (startType === "now") begin();
  else document.addEventListener(startType, begin, { capture: true, once: true });
`;

/** The element's XPath as a page expression. @param {string} xpath */
const byXpath = (xpath) => `document.evaluate(${JSON.stringify(xpath)}, document, null, 9, null).singleNodeValue`;

/** An XPath of a dialog that says `text`. @param {string} text */
const dialogSaying = (text) => `//*[@role="dialog" or @role="alertdialog"][contains(., ${JSON.stringify(text)})]`;

/**
 * Runs a step under the watch: `act` starts it (from the page's script, or
 * by WebDriver for a file input, with `startType` the event it fires).
 * @param {import("../e2e/harness.mjs").App} app
 * @param {{ startType?: string, act: () => Promise<unknown>, done: string }} step `done`: the XPath of the end
 */
async function timeStep(app, { startType = "now", act, done }) {
  if (startType !== "now") await app.script(armStep, startType, done);
  await act();
  const state = /** @type {{ start: number, end: number, gap: number, startEpoch: number, endEpoch: number }} */ (
    await waitUntil(() => app.script("return window.__step?.finished ? window.__step : null"), {
      interval: 20,
      timeout: 180_000,
      message: `the step to end (${done})`,
    })
  );
  await sleep(100); // the last window frames reach the log
  const windowGap = longestGap(windowFrames(app), { start: state.startEpoch, end: state.endEpoch });
  return { ms: state.end - state.start, gap: state.gap, windowGap };
}

/** Clicks the element from the page's own script, under the watch.
 * @param {import("../e2e/harness.mjs").App} app @param {string} xpath @param {string} done */
function clickStep(app, xpath, done) {
  return timeStep(app, {
    act: () => app.script(`${armStep}\n const target = ${byXpath(xpath)}; if (!target) throw new Error("missing: " + ${JSON.stringify(xpath)}); target.click();`, "now", done),
    done,
  });
}

/** Closes the report dialog. @param {import("../e2e/harness.mjs").App} app */
async function closeReport(app) {
  await app.script(`${byXpath('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="OK"]')}?.click();`);
  await waitUntil(() => app.script('return document.querySelector("[role=dialog]") === null'), { message: "the report to close" });
}

/** The resident memory of the program and every process below it, in bytes.
 * @param {number} root */
function memoryOf(root) {
  const parents = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      // ended meanwhile
    }
  }
  const inTree = (/** @type {number} */ pid) => {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) if (at === root) return true;
    return false;
  };
  let bytes = 0;
  for (const pid of parents.keys()) {
    if (!inTree(pid)) continue;
    try {
      const rss = /^VmRSS:\s+(\d+) kB$/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"));
      if (rss) bytes += Number(rss[1]) * 1024;
    } catch {
      // ended meanwhile
    }
  }
  return bytes;
}

/** Memory 25, 30 and 35 s after the start of a program with this book.
 * @param {string} data */
async function memorySamples(data, binary) {
  const app = await startApp({ binary, env, files: { "data.json": data } });
  try {
    const started = Date.now();
    const samples = [];
    for (const at of [25_000, 30_000, 35_000]) {
      await sleep(Math.max(0, started + at - Date.now()));
      samples.push(memoryOf(app.pid));
    }
    return samples;
  } finally {
    await app.quit();
    await app.cleanUp();
  }
}

async function main() {
  const binary = process.env.PELLAVO_BINARY ?? path.join(path.dirname(new URL(import.meta.url).pathname), "../build/pellavo_e2e");
  const generateDatabase = await loadGenerator();
  const book = (/** @type {number} */ contacts) => {
    const db = generateDatabase({ contacts, groups: contacts > 100 ? 100 : 3, events: contacts > 100 ? 300 : 2 });
    for (const contact of db.contacts) delete contact.avatarFile;
    return db;
  };
  const db = book(contactCount);
  const text = JSON.stringify(db);
  // Yesterday's copy lacks the last hundred contacts, so bringing it back
  // changes the book.
  const yesterday = JSON.stringify({ ...db, contacts: db.contacts.slice(0, -100) }, null, 2);
  const scratch = await mkdtemp(path.join(os.tmpdir(), "pellavo-book-steps-"));
  const exportPath = path.join(scratch, "pellavo-backup.pellavo");
  const plainPath = path.join(scratch, "data-kopie.json");
  await writeFile(plainPath, text);

  const app = await startApp({
    binary,
    env,
    files: { "data.json": text, [`backups/auto-${localDay(1)}.json`]: yesterday },
    dialogAnswers: [{ dialog: "save", answer: exportPath }],
  });
  let results;
  try {
    // Armed as soon as the page has loaded: the book is read after that.
    await app.script(`
      const watch = { gap: 0, done: false };
      window.__startWatch = watch;
      let last = performance.now();
      let rowsAt = 0;
      const tick = () => {
        const now = performance.now();
        watch.gap = Math.max(watch.gap, now - last);
        last = now;
        if (rowsAt === 0 && document.querySelector("tr[data-contact-id]") !== null) rowsAt = now;
        if (rowsAt === 0 || now - rowsAt < 2000) requestAnimationFrame(tick);
        else watch.done = true;
      };
      requestAnimationFrame(tick);`);
    const startGap = /** @type {number} */ (
      await waitUntil(() => app.script("return window.__startWatch.done ? window.__startWatch.gap : null"), {
        interval: 50,
        timeout: 120_000,
        message: "the contact list and 2 s after",
      })
    );
    await waitForDaysBackup(app);
    await app.script("location.hash = '#/settings'");
    await app.waitForXpath('//li[contains(., "gestern")]//button[normalize-space()="Zurückholen"]');
    await sleep(6_000); // the start's photo clean-up and history read
    const idle = await longestFrameGap(app, 3_000);

    const question = await clickStep(
      app,
      '//li[contains(., "gestern")]//button[normalize-space()="Zurückholen"]',
      '//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="Zurückholen"]',
    );
    const restoreDaily = await clickStep(app, '//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="Zurückholen"]', '//p[@role="status"][contains(., "ist wieder da")]');
    await sleep(2_000); // its save

    const exported = await clickStep(app, '//button[normalize-space()="Backup exportieren"]', dialogSaying("Backup gespeichert"));
    await closeReport(app);
    const input = await app.findElement('[data-tour="settings-backup"] input[type="file"]');
    const restoreFile = async (/** @type {string} */ file) => {
      const step = await timeStep(app, { startType: "change", act: () => input.sendKeys(file), done: dialogSaying("Backup eingespielt") });
      await closeReport(app);
      await sleep(2_000); // its save
      return step;
    };
    const restoreFull = await restoreFile(exportPath);
    const restorePlain = await restoreFile(plainPath);
    results = { idle, startGap, question, restoreDaily, exported, restoreFull, restorePlain };
  } finally {
    await app.quit();
    await app.cleanUp();
  }

  const smallText = JSON.stringify(book(smallCount));
  const bigMemory = await memorySamples(text, binary);
  const smallMemory = await memorySamples(smallText, binary);
  await rm(scratch, { recursive: true, force: true });

  const { idle, startGap, question, restoreDaily, exported, restoreFull, restorePlain } = results;
  const mib = (/** @type {number} */ bytes) => `${(bytes / 1048576).toFixed(0)} MiB`;
  const stepLine = (/** @type {string} */ name, /** @type {{ ms: number, gap: number, windowGap: number }} */ step) =>
    `${name.padEnd(44)} ${fmt(step.ms)}; page's longest frame gap ${fmt(step.gap)} (goal < 100 ms, about 50 ms of work), window's ${fmt(step.windowGap)} (goal < 100 ms)`;
  console.log(`steps over the whole book at ${contactCount} contacts, data.json ${(text.length / 1048576).toFixed(1)} MiB`);
  console.log(`the idle page's own longest frame gap over 3 s:  ${fmt(idle)}`);
  console.log(`the start, from the page's load to 2 s after the first rows: longest frame gap ${fmt(startGap)} (goal < 300 ms)`);
  console.log(stepLine("daily backup: \"Zurückholen\" to the question", question));
  console.log(stepLine("daily backup: the question to restored", restoreDaily));
  console.log(stepLine("full backup export to its report", exported));
  console.log(stepLine("full backup restore to its report", restoreFull));
  console.log(stepLine("plain JSON restore to its report", restorePlain));
  const base = Math.min(...smallMemory);
  bigMemory.forEach((bytes, i) => {
    const over = (bytes - smallMemory[i]) / text.length;
    console.log(
      `memory ${25 + 5 * i} s after the start: ${mib(bytes)} at ${contactCount}, ${mib(smallMemory[i])} at ${smallCount}: ` +
        `${over.toFixed(1)} × data.json above (goal ≤ 6 in every sample)`,
    );
  });
  console.log(`  the 20-contact figure's lowest sample: ${mib(base)}`);
}

await main();
