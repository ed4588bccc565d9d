// List imports into 50,000 contacts in the real program (its test build,
// PELLAVO_BINARY, default build/pellavo_e2e), run under a display
// (xvfb-run -a node bench/import.program.mjs). For lists of 1,000, 10,000 and
// 50,000 rows, one in ten a stored person with every field as stored (the
// list of bench/lib/importList.ts), each into a freshly started program
// with the same book, it prints each beside its goal:
// - the longest frame gap while the settings page sends the book ahead to
//   the import's worker;
// - from the file chosen to the import's report (goal for 1,000 rows: within
//   0.5 s, as the session's first import), with the longest gap
//   between two of the page's animation frames meanwhile (and the window's
//   own, from its GTK frame clock);
// - from the report to the result saved in data.json, with the longest
//   frame gaps meanwhile: the save, the history's entry;
// - the contact list after the import: from the click on "Kontakte" to its
//   first rows, and the longest frame gap in the 3 s after;
// - the same list chosen once more: to its report, which finds everybody
//   there already, and its frame gaps;
// and, beside them, the longest frame gap of the same page doing nothing,
// which shows what a busy machine allows at the moment. After the largest
// list it also prints the web process's memory once the import's worker and
// its copy of the book have been released, beside that of a fresh start
// with the same data files.
// The planner's time over parsing the same file is printed by
// bench/planner.bench.ts. Under Xvfb the web view draws at its pace only
// without the DMA-BUF renderer.

import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { startApp, waitUntil } from "../e2e/harness.mjs";
import { clickUntil, fmt, frameEnv, longestFrameGap } from "./lib/pageProbes.mjs";
import { loadGenerator, loadImportList, statusBytes, waitForDaysBackup, webProcessOf } from "./lib/programs.mjs";
import { longestGap, windowFrames } from "./lib/windowFrames.mjs";

const contactCount = 50_000;
const sizes = [1_000, 10_000, 50_000];
/** The page lets the worker go this long after the settings page is left
 * (idleReleaseMs in ui/import-export/background/importWorker.ts), plus a
 * margin. */
const workerReleasedAfterMs = 60_000 + 5_000;
const mib = (/** @type {number} */ bytes) => `${(bytes / 1048576).toFixed(0)} MiB`;
const here = path.dirname(new URL(import.meta.url).pathname);

// From the file input's change event to the report on screen, the page's
// frame gaps before the report and after it (until told to stop), and the
// wall-clock times of both ends for the window's frames.
const armImportProbe = `
  const probe = { start: 0, report: 0, wallStart: 0, wallReport: 0, gap: 0, gapAfter: 0, stop: false, lines: [] };
  window.__importProbe = probe;
  let last = 0;
  const tick = () => {
    const now = performance.now();
    if (probe.report === 0) probe.gap = Math.max(probe.gap, now - last);
    else probe.gapAfter = Math.max(probe.gapAfter, now - last);
    last = now;
    if (!probe.stop) requestAnimationFrame(tick);
  };
  const reportShown = () => {
    const dialog = document.querySelector('[role="dialog"]');
    const title = dialog?.querySelector("h2")?.textContent ?? "";
    if (title === "") return setTimeout(reportShown, 5);
    probe.report = performance.now();
    probe.wallReport = Date.now();
    probe.title = title;
    probe.lines = [...dialog.querySelectorAll("p")].map((p) => p.textContent);
  };
  document.addEventListener("change", () => {
    probe.start = last = performance.now();
    probe.wallStart = Date.now();
    requestAnimationFrame(tick);
    setTimeout(reportShown, 0);
  }, { capture: true, once: true });
`;

/**
 * @typedef {{ start: number, report: number, wallStart: number, wallReport: number, gap: number, gapAfter: number, title: string, lines: string[] }} ImportProbe
 */

/** Chooses the file in the import card and waits for the report.
 * @param {import("../e2e/harness.mjs").App} app @param {string} file
 * @returns {Promise<ImportProbe>} */
async function chooseFile(app, file) {
  await app.script(armImportProbe);
  const input = await app.waitForElement('[data-tour="settings-csv"] input[type="file"]');
  await input.sendKeys(file);
  return /** @type {ImportProbe} */ (
    await waitUntil(() => app.script("return window.__importProbe.report > 0 ? window.__importProbe : null"), {
      interval: 50,
      timeout: 600_000,
      message: "the import's report",
    })
  );
}

/** Stops the probe's frame loop and gives its frame gap after the report.
 * @param {import("../e2e/harness.mjs").App} app */
async function stopProbe(app) {
  return /** @type {number} */ (await app.script("window.__importProbe.stop = true; return window.__importProbe.gapAfter"));
}

/** Waits until data.json has been replaced since `since` (ms since the
 * epoch) and no save is under way.
 * @param {import("../e2e/harness.mjs").App} app @param {number} since */
async function savedSince(app, since) {
  const file = path.join(app.dataDir, "data.json");
  await waitUntil(() => statSync(file).mtimeMs > since && !existsSync(`${file}.tmp`), {
    interval: 20,
    timeout: 600_000,
    message: "the import saved",
  });
  return statSync(file).mtimeMs;
}

/** @param {number} rows */
const rowsText = (rows) => rows.toLocaleString("en");

async function main() {
  const binary = process.env.PELLAVO_BINARY ?? path.join(here, "../build/pellavo_e2e");
  const [generateDatabase, importListCsv] = await Promise.all([loadGenerator(), loadImportList()]);
  const db = generateDatabase({ contacts: contactCount, groups: 100, events: 300 });
  for (const contact of db.contacts) delete contact.avatarFile;
  const text = JSON.stringify(db);
  const folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-import-bench-"));
  const gap = (/** @type {number} */ ms) => `${fmt(ms)} (goal < 100 ms)`;
  console.log(`list import into ${contactCount} contacts, data.json ${(text.length / 1048576).toFixed(1)} MiB; one in ten rows a stored person`);
  try {
    for (const rows of sizes) {
      const file = path.join(folder, `liste-${rows}.csv`);
      await writeFile(file, importListCsv(db.contacts, rows));
      const app = await startApp({ binary, env: { ...frameEnv, PELLAVO_TEST_FRAMES: "1" }, files: { "data.json": text } });
      try {
        await app.waitForElement("tr[data-contact-id]", 120_000);
        await waitForDaysBackup(app);
        await app.script("location.hash = '#/settings'");
        await app.waitForElement('[data-tour="settings-csv"] input[type="file"]');
        // The page sends the book to the import's worker once it shows.
        const aheadGap = await longestFrameGap(app, 3000);
        // What the machine allows at the moment: the same page doing nothing.
        const idle = await longestFrameGap(app, 3000);

        const first = await chooseFile(app, file);
        const savedAt = await savedSince(app, first.wallReport - 1);
        const afterReportGap = await stopProbe(app);
        const frames = windowFrames(app);
        await app.clickWhenReady('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="OK"]');
        const list = await clickUntil(app, await app.waitForElement("[data-tour=nav-contacts]"), "tr[data-contact-id]");
        const listAfter = await longestFrameGap(app, 3000);

        await app.script("location.hash = '#/settings'");
        const again = await chooseFile(app, file);
        await stopProbe(app);

        console.log(`\n${rowsText(rows)} rows: ${first.lines.slice(0, 3).join(" ")}`);
        console.log(`  the page idle before, longest frame gap over 3 s: ${fmt(idle)}`);
        console.log(`  the book sent ahead to the worker, longest frame gap over the 3 s after the page shows: ${gap(aheadGap)}`);
        console.log(`  file chosen to report:            ${fmt(first.report - first.start)}${rows === 1_000 ? "  (goal < 500 ms, the session's first import)" : ""}`);
        console.log(`    longest frame gap meanwhile:    ${gap(first.gap)}, the window's ${fmt(longestGap(frames, { start: first.wallStart, end: first.wallReport }))}`);
        console.log(`  report to saved:                  ${fmt(savedAt - first.wallReport)}`);
        console.log(`    longest frame gap meanwhile:    ${gap(afterReportGap)}, the window's ${fmt(longestGap(frames, { start: first.wallReport, end: savedAt }))}`);
        console.log(`  "Kontakte" to the list's rows:    ${fmt(list.ms)}, longest frame gap ${gap(list.gap)}`);
        console.log(`    longest frame gap in the 3 s after: ${gap(listAfter)}`);
        console.log(`  the same list again, to report:   ${fmt(again.report - again.start)} — ${again.lines.slice(0, 2).join(" ")}`);
        console.log(`    longest frame gap meanwhile:    ${gap(again.gap)}`);
        if (rows === sizes[sizes.length - 1]) await compareMemory(app, binary);
      } finally {
        await app.quit();
        await app.cleanUp();
      }
    }
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

/** The web process's memory once the worker is released after the
 * imports, against a fresh start of the program with the same data files.
 * @param {import("../e2e/harness.mjs").App} app @param {string} binary */
async function compareMemory(app, binary) {
  await app.script("location.hash = '#/contacts'");
  await app.waitForElement("tr[data-contact-id]", 120_000);
  await new Promise((resolve) => setTimeout(resolve, workerReleasedAfterMs));
  await longestFrameGap(app, 1000);
  const web = await waitUntil(() => webProcessOf(app.pid), { message: "the web process" });
  const afterImports = statusBytes(web, "VmRSS");
  /** @type {Record<string, Uint8Array>} */
  const files = {};
  for (const entry of readdirSync(app.dataDir, { withFileTypes: true })) {
    if (entry.isFile() && !entry.name.endsWith(".tmp")) files[entry.name] = readFileSync(path.join(app.dataDir, entry.name));
  }
  const fresh = await startApp({ binary, env: frameEnv, files });
  try {
    await fresh.waitForElement("tr[data-contact-id]", 120_000);
    await waitForDaysBackup(fresh);
    await longestFrameGap(fresh, 3000);
    const freshWeb = await waitUntil(() => webProcessOf(fresh.pid), { message: "the fresh web process" });
    const freshStart = statusBytes(freshWeb, "VmRSS");
    console.log(`  the web process's memory ${workerReleasedAfterMs / 1000} s after the imports, on the contact list: ${mib(afterImports)}`);
    console.log(`    a fresh start with the same data files, on the contact list: ${mib(freshStart)}; ${(afterImports / freshStart).toFixed(2)}x (goal: close to 1x, under 1.3x)`);
  } finally {
    await fresh.quit();
    await fresh.cleanUp();
  }
}

await main();
