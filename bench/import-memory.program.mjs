// The memory an import of a 20 MB list costs the real program (its test
// build, PELLAVO_BINARY, default build/pellavo_e2e), run under a display
// (xvfb-run -a node bench/import-memory.program.mjs). Two lists of about
// 20 MB, each chosen in the settings page of a freshly started program with
// a book of 1,000: a dense one (the rows of bench/lib/importList.ts, every
// column filled, one in ten a stored person) and a mail program's German
// export (92 columns, a dozen of them filled). From the choice until the
// import's result is saved, it prints the web process's peak memory growth
// and the longest gap between two of the page's animation frames meanwhile
// (goal under 100 ms) beside the same page's own gap doing nothing. Then the
// weight of the resulting book itself: the web process of a fresh start with
// the saved result, above that of the start with 1,000; and the import's own
// peak above that book beside its goal, at most ten times the file's size.

import { mkdtemp, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { startApp, waitUntil } from "../e2e/harness.mjs";
import { fmt, frameEnv, longestFrameGap } from "./lib/pageProbes.mjs";
import { loadExportHeaders, loadGenerator, loadImportList, statusBytes, waitForDaysBackup, watchPeakMemory, webProcessOf } from "./lib/programs.mjs";

const listBytes = 20 * 1024 * 1024;
const bookSize = 1_000;
const here = path.dirname(new URL(import.meta.url).pathname);
const mib = (/** @type {number} */ bytes) => `${(bytes / 1048576).toFixed(0)} MiB`;

// The longest gap between the page's animation frames from the file input's
// change event until told to stop.
const armFrameProbe = `
  const probe = { gap: 0, stop: false };
  window.__memoryProbe = probe;
  let last = 0;
  const tick = () => {
    const now = performance.now();
    probe.gap = Math.max(probe.gap, now - last);
    last = now;
    if (!probe.stop) requestAnimationFrame(tick);
  };
  document.addEventListener("change", () => {
    last = performance.now();
    requestAnimationFrame(tick);
  }, { capture: true, once: true });
`;

/** The text of as many rows as make about 20 MB.
 * @param {(rows: number) => string} list */
function listOfSize(list) {
  const sample = 10_000;
  const perRow = Buffer.byteLength(list(sample)) / sample;
  return list(Math.round(listBytes / perRow));
}

/** The mail program's German export of `rows` business contacts: every
 * cell quoted, the empty ones too, as it writes them.
 * @param {readonly string[]} headers @param {number} rows */
function mailExport(headers, rows) {
  const quoted = (/** @type {readonly string[]} */ cells) => cells.map((cell) => `"${cell}"`).join(",");
  const lines = [quoted(headers)];
  for (let i = 0; i < rows; i++) {
    /** @type {Record<string, string>} */
    const cells = {
      Vorname: `Jörg${i % 997}`, Nachname: `Müller${i}`, Firma: `Müller ${i % 113} GmbH`, "E-Mail-Adresse": `j${i}@example.de`, "E-Mail-Typ": "SMTP",
      "Telefon geschäftlich": `0221 ${100000 + i}`, Mobiltelefon: `0170 ${1000000 + i}`, "Straße geschäftlich": `Industriestraße ${i % 200}`,
      "Ort geschäftlich": "Köln", "Postleitzahl geschäftlich": String(50000 + (i % 999)), "Land/Region geschäftlich": "Deutschland",
      Geburtstag: "0.0.00", Jahrestag: "0.0.00", Priorität: "Normal", Privat: "Aus", Vertraulichkeit: "Normal",
    };
    lines.push(quoted(headers.map((header) => cells[header] ?? "")));
  }
  return lines.join("\r\n") + "\r\n";
}

/** Starts the program with the database, shows the settings page and waits
 * there until the start's work is done; `settled` is given the app, its web
 * process and the page's longest frame gap doing nothing.
 * @template T
 * @param {string} binary @param {unknown} db
 * @param {(app: import("../e2e/harness.mjs").App, web: number, idle: number) => Promise<T>} settled
 * @returns {Promise<T>} */
async function onSettingsPage(binary, db, settled) {
  const app = await startApp({ binary, env: frameEnv, files: { "data.json": JSON.stringify(db) } });
  try {
    await app.waitForElement("tr[data-contact-id]", 300_000);
    await waitForDaysBackup(app);
    await app.script("location.hash = '#/settings'");
    await app.waitForElement('[data-tour="settings-csv"] input[type="file"]');
    const idle = await longestFrameGap(app, 3000);
    const web = await waitUntil(() => webProcessOf(app.pid), { message: "the web process" });
    return await settled(app, web, idle);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
}

/** Imports the list into a freshly started program with the book and prints
 * its figures.
 * @param {string} binary @param {Record<string, unknown>} db @param {string} file
 * @param {Buffer} bytes @param {string} what */
async function measure(binary, db, file, bytes, what) {
  await writeFile(file, bytes);
  const fileSize = bytes.length;
  /** @type {Record<string, unknown> & { contacts: unknown[] }} */
  let result = { contacts: [] };
  let before = 0;
  let growth = 0;
  await onSettingsPage(binary, db, async (app, web, idle) => {
    const input = await app.waitForElement('[data-tour="settings-csv"] input[type="file"]');
    const memory = watchPeakMemory(web);
    before = memory.before;
    await app.script(armFrameProbe);
    const started = Date.now();
    await input.sendKeys(file);
    await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="OK"]', 900_000);
    const reported = Date.now();
    const saved = await app.waitForSavedDatabase((saved) => saved.contacts.length > bookSize, "the import saved", { timeout: 900_000 });
    result = saved;
    const done = Date.now();
    const gap = /** @type {number} */ (await app.script("window.__memoryProbe.stop = true; return window.__memoryProbe.gap"));
    const peak = memory.stop();
    growth = peak - before;

    console.log(`\n${what}, ${mib(fileSize)}, into ${bookSize.toLocaleString("en")} contacts: ${saved.contacts.length.toLocaleString("en")} contacts saved`);
    console.log(`  chosen to report ${((reported - started) / 1000).toFixed(1)} s, to saved ${((done - started) / 1000).toFixed(1)} s`);
    console.log(`  web process before: ${mib(before)}, peak: ${mib(peak)}${memory.how}`);
    console.log(`  peak growth: ${mib(growth)} = ${(growth / fileSize).toFixed(1)} × the file`);
    console.log(`  longest frame gap meanwhile: ${fmt(gap)} (goal < 100 ms); the page idle before: ${fmt(idle)}`);
  });
  const weight = (await onSettingsPage(binary, result, async (_app, web) => statusBytes(web, "VmRSS"))) - before;
  console.log(`  the resulting book alone, freshly started with it: ${mib(weight)} above the start with ${bookSize.toLocaleString("en")} = ${(weight / fileSize).toFixed(1)} × the file`);
  console.log(`  the import's peak above that book: ${mib(growth - weight)} = ${((growth - weight) / fileSize).toFixed(1)} × the file (goal ≤ 10 ×)`);
}

async function main() {
  const binary = process.env.PELLAVO_BINARY ?? path.join(here, "../build/pellavo_e2e");
  const [generateDatabase, importListCsv, { outlookGermanHeaders }] = await Promise.all([loadGenerator(), loadImportList(), loadExportHeaders()]);
  const db = generateDatabase({ contacts: bookSize, groups: 20, events: 50 });
  for (const contact of db.contacts) delete contact.avatarFile;
  const folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-import-memory-"));
  try {
    const dense = listOfSize((rows) => importListCsv(db.contacts, rows));
    await measure(binary, db, path.join(folder, "liste.csv"), Buffer.from(dense), `a dense list of ${(dense.split("\n").length - 2).toLocaleString("en")} rows`);
    const mail = listOfSize((rows) => mailExport(outlookGermanHeaders, rows));
    await measure(binary, db, path.join(folder, "adressbuch.csv"), Buffer.from(mail, "latin1"), `a mail program's export of ${(mail.split("\n").length - 2).toLocaleString("en")} rows`);
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

await main();
