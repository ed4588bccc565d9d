// The contact list at 50,000 contacts in the real program (its test build,
// PELLAVO_BINARY, default build/pellavo_e2e), run under a display
// (xvfb-run -a node bench/contacts.program.mjs). Prints, from one run:
// - start: from the program's process start to the first rows of the list;
// - search: a keystroke in the search box to the updated list, per key;
// - sort: a click on a column header to the re-sorted list, per click;
// each beside the time JSON.parse takes on the same data.json in the page's
// own engine, measured in the same run, and as a ratio of it.
// The generated contacts carry no photo files: reading photos belongs to the
// start of the data store, not to the list.

import { readFileSync } from "node:fs";
import path from "node:path";
import { startApp, waitUntil } from "../e2e/harness.mjs";
import { loadGenerator, median } from "./lib/programs.mjs";

const contactCount = 50_000;
const here = path.dirname(new URL(import.meta.url).pathname);

/** The program's start as milliseconds since the epoch, from /proc.
 * @param {number} pid */
function processStartMs(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  const startTicks = Number(fields[19]);
  const bootSeconds = Number(/^btime (\d+)$/m.exec(readFileSync("/proc/stat", "utf8"))?.[1]);
  // USER_HZ is 100 on Linux.
  return bootSeconds * 1000 + (startTicks * 1000) / 100;
}

/** From the program's start to the layout (the database has loaded) and to
 * the list's first rows, polled in the page.
 * @param {import("../e2e/harness.mjs").App} app */
async function timeToFirstRows(app) {
  const launched = processStartMs(app.pid);
  let layoutShown = 0;
  const firstRows = /** @type {number} */ (
    await waitUntil(
      async () => {
        const [layout, rows, now] = /** @type {[boolean, boolean, number]} */ (
          await app.script('return [!!document.querySelector("[data-tour=nav-contacts]"), !!document.querySelector("tr[data-contact-id]"), Date.now()]')
        );
        if (layout && layoutShown === 0) layoutShown = now;
        return rows ? now : 0;
      },
      { interval: 5, timeout: 60_000, message: "the first rows" },
    )
  );
  return { rows: firstRows - launched, loaded: (layoutShown || firstRows) - launched };
}


// Arms a one-shot probe in the page: from the next event of that type (seen
// first, while capturing) to the end of the work it causes at once: the page
// handles the event, renders the list's first rows, and the task after it
// finds the layout done. The list's last DOM change is kept too: the rows
// below the first 50 follow in a deferred render. (Under Xvfb the web view
// runs no animation frames, so the paint itself cannot be waited for.)
const armProbe = `
  const [startType, endType] = arguments;
  window.__probe = { done: false, changed: null, last: null };
  const probe = window.__probe;
  const observer = new MutationObserver(() => {
    probe.last = performance.now();
    if (probe.changed === null) probe.changed = probe.last;
  });
  document.addEventListener(startType, () => {
    probe.start = performance.now();
    observer.observe(document.querySelector("main"), { childList: true, subtree: true, characterData: true, attributes: true });
  }, { capture: true, once: true });
  document.addEventListener(endType, () => {
    setTimeout(() => {
      void document.body.offsetHeight;
      probe.settled = performance.now();
      const quiet = () => {
        if (performance.now() - (probe.last ?? probe.settled) < 300) return setTimeout(quiet, 50);
        observer.disconnect();
        probe.done = true;
      };
      quiet();
    }, 0);
  }, { once: true });
`;

/** @param {import("../e2e/harness.mjs").App} app */
async function probeResult(app) {
  const result = /** @type {{ start: number, changed: number | null, last: number | null, settled: number }} */ (
    await waitUntil(() => app.script("return window.__probe.done ? window.__probe : null"), { interval: 20, message: "the list to change" })
  );
  const since = (/** @type {number | null} */ time) => (time === null ? null : time - result.start);
  return { changed: since(result.changed), settled: result.settled - result.start, all: since(result.last) };
}

/** @param {number | null} ms */
const fmt = (ms) => (ms === null ? "     — ms" : `${ms.toFixed(1).padStart(7)} ms`);

async function main() {
  const binary = process.env.PELLAVO_BINARY ?? path.join(here, "../build/pellavo_e2e");
  const generateDatabase = await loadGenerator();
  const db = generateDatabase({ contacts: contactCount, groups: 100, events: 300 });
  for (const contact of db.contacts) delete contact.avatarFile;
  const text = JSON.stringify(db);

  let app = await startApp({ binary, files: { "data.json": text }, waitForPage: false });
  try {
    const first = await timeToFirstRows(app);

    // JSON.parse of the very file, in the page's engine, best of five.
    const parseMs = /** @type {number} */ (
      await app.requireDriver().executeAsyncScript(`
        const done = arguments[arguments.length - 1];
        fetch("ipc://localhost/" + encodeURIComponent("plugin:fs|read_text_file"), { method: "POST", body: JSON.stringify({ path: "data.json" }) })
          .then((response) => response.arrayBuffer())
          .then((buffer) => {
            const text = new TextDecoder().decode(buffer);
            let best = Infinity;
            for (let i = 0; i < 5; i++) {
              const start = performance.now();
              JSON.parse(text);
              best = Math.min(best, performance.now() - start);
            }
            done(best);
          }, (error) => done(-1));
      `)
    );

    const driver = app.requireDriver();
    const { By } = await import("selenium-webdriver");
    const search = await driver.findElement(By.css('[data-tour="search"] input'));
    const keys = [];
    for (const key of ["s", "c", "h", "m", "i", "\uE003", "\uE003", "\uE003", "\uE003", "\uE003"]) {
      await app.script(armProbe, "keydown", "input");
      await search.sendKeys(key);
      keys.push({ key: key === "\uE003" ? "⌫" : key, ...(await probeResult(app)) });
    }

    const sorts = [];
    for (const label of ["E-Mail", "E-Mail", "Firma", "Name", "Name"]) {
      const header = await driver.findElement(By.xpath(`//th/button[normalize-space()="${label}"]`));
      await app.script(armProbe, "mousedown", "click");
      await header.click();
      sorts.push({ label, ...(await probeResult(app)) });
    }

    // A second start on the same folder: the day's backup exists by now.
    await app.quit();
    app = await app.restart({ waitForPage: false });
    const again = await timeToFirstRows(app);

    const ratio = (/** @type {number} */ ms) => `${(ms / parseMs).toFixed(2)} × JSON.parse`;
    console.log(`contact list at ${contactCount} contacts, data.json ${(text.length / 1048576).toFixed(1)} MiB`);
    console.log(`JSON.parse of data.json in the page:        ${fmt(parseMs)}`);
    console.log(`start to first rows, first start of the day:${fmt(first.rows)}  ${ratio(first.rows)}   (target < 1500 ms)`);
    console.log(`  of which start to the database loaded:    ${fmt(first.loaded)}  ${ratio(first.loaded)}`);
    console.log(`start to first rows, a later start:         ${fmt(again.rows)}  ${ratio(again.rows)}   (target < 1500 ms)`);
    console.log(`  of which start to the database loaded:    ${fmt(again.loaded)}  ${ratio(again.loaded)}`);
    for (const entry of keys) {
      console.log(`keystroke ${entry.key.padEnd(2)} to updated list: ${fmt(entry.settled)}  ${ratio(entry.settled)}  (all 200 rows: ${fmt(entry.all)})`);
    }
    console.log(`keystroke median / max:                      ${fmt(median(keys.map((k) => k.settled)))} / ${fmt(Math.max(...keys.map((k) => k.settled)))}   (target < 50 ms)`);
    for (const entry of sorts) {
      console.log(`sort by ${entry.label.padEnd(6)} to updated list: ${fmt(entry.settled)}  ${ratio(entry.settled)}  (all 200 rows: ${fmt(entry.all)})`);
    }
    console.log(`sort median / max:                           ${fmt(median(sorts.map((s) => s.settled)))} / ${fmt(Math.max(...sorts.map((s) => s.settled)))}   (target < 200 ms)`);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
}

await main();
