// The contact list at 50,000 contacts in the real program (its test build,
// PELLAVO_BINARY, default build/pellavo_e2e), run under a display
// (xvfb-run -a node bench/contacts.program.mjs), with the renderer that draws
// frames under Xvfb. Prints, from one run, each beside its goal:
// - the start: from the program's process start to the first rows of the
//   list, at 50,000 contacts over the same start with 20 contacts, for the
//   day's first start (which writes the day's backup) and later ones (three
//   pairs, with the median of their ratios), and the longest frame gap while
//   the start's work after the first rows runs;
// - a keystroke in the search box to the updated list, per key, beside the
//   same keys over the small book (what a keystroke costs the machine);
// - a click on a column header to the re-sorted list, per click;
// - "Alle anzeigen" at 50,000 contacts, a scroll down the full list as a
//   mouse wheel scrolls, with a row's tick box focused, the header tick box
//   over all of them, opening the last contact from the full list and going
//   back;
// - a bulk archive of more than 10,000 selected contacts with the list's
//   update;
// each action with the longest gap between two frames while it ran, and
// beside the time JSON.parse takes on the same data.json in the page's own
// engine, measured in the same run. The generated contacts carry no photo
// files: the photo reads of the start are the data store's, not the list's.

import { readFileSync } from "node:fs";
import path from "node:path";
import { By } from "selenium-webdriver";
import { startApp, waitUntil } from "../e2e/harness.mjs";
import { clickUntil, fmt, frameEnv, longestFrameGap, probe, probeClick } from "./lib/pageProbes.mjs";
import { loadGenerator, median, waitForDaysBackup } from "./lib/programs.mjs";

const contactCount = 50_000;
const smallCount = 20;
/** Later starts measured in pairs besides the one the actions follow. */
const extraLaterPairs = 2;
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
      { interval: 5, timeout: 120_000, message: "the first rows" },
    )
  );
  return { rows: firstRows - launched, loaded: (layoutShown || firstRows) - launched };
}

/** JSON.parse of the very file, in the page's engine, best of five.
 * @param {import("../e2e/harness.mjs").App} app */
async function parseTime(app) {
  return /** @type {number} */ (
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
        }, () => done(-1));
    `)
  );
}

/** @param {import("../e2e/harness.mjs").App} app @param {string} text */
function buttonNamed(app, text) {
  return app.waitForXpath(`//button[normalize-space()=${JSON.stringify(text)}]`, 30_000);
}

/** @param {import("../e2e/harness.mjs").App} app @param {string} text */
async function setSearch(app, text) {
  const search = await app.findElement('[data-tour="search"] input');
  await app.script("arguments[0].select()", search);
  await search.sendKeys(text === "" ? "\uE003" : text);
  await waitUntil(async () => (await app.script("return document.querySelector('[data-tour=search] input').value")) === text, {
    message: "the search text",
  });
}

/** @param {import("../e2e/harness.mjs").App} app */
const shownCount = (app) => app.script('return Number(document.querySelector("table").getAttribute("aria-rowcount")) - 1');

/** @param {import("../e2e/harness.mjs").App} app @param {number} top */
const scrollTop = (app, top) => app.script("const main = document.querySelector('main'); main.scrollTop = arguments[0]; return main.scrollTop", top);

/** Scrolls the main area down from the top by `step` pixels a frame over
 * `frames` frames, as a mouse wheel does, with the first row's tick box
 * focused: the frames' longest gap and mean, and whether the box kept the
 * focus.
 * @param {import("../e2e/harness.mjs").App} app @param {number} frames @param {number} step */
async function scrollDown(app, frames, step) {
  return /** @type {{ longest: number, mean: number, focusKept: boolean }} */ (
    await app.requireDriver().executeAsyncScript(
      `const [frames, step, done] = arguments;
       const main = document.querySelector("main");
       main.scrollTop = 0;
       const box = document.querySelector("tr[data-contact-id] input");
       box.focus();
       const begin = performance.now();
       let last = begin;
       let longest = 0;
       let frame = 0;
       const tick = () => {
         const now = performance.now();
         longest = Math.max(longest, now - last);
         last = now;
         if (frame++ < frames) {
           main.scrollTop += step;
           requestAnimationFrame(tick);
         } else {
           const focusKept = document.activeElement === box;
           box.blur();
           main.scrollTop = 0;
           done({ longest, mean: (now - begin) / frames, focusKept });
         }
       };
       requestAnimationFrame(tick);`,
      frames,
      step,
    )
  );
}

/** Types a word into the search box and takes it back, key by key.
 * @param {import("../e2e/harness.mjs").App} app */
async function typeKeys(app) {
  const search = await app.findElement('[data-tour="search"] input');
  const keys = [];
  for (const key of ["s", "c", "h", "m", "i", "\uE003", "\uE003", "\uE003", "\uE003", "\uE003"]) {
    keys.push({ key: key === "\uE003" ? "⌫" : key, ...(await probe(app, ["keydown", "input"], () => search.sendKeys(key))) });
  }
  return keys;
}

async function main() {
  const binary = process.env.PELLAVO_BINARY ?? path.join(here, "../build/pellavo_e2e");
  const generateDatabase = await loadGenerator();
  const book = (/** @type {number} */ contacts) => {
    const db = generateDatabase({ contacts, groups: contacts > 100 ? 100 : 3, events: contacts > 100 ? 300 : 2 });
    for (const contact of db.contacts) delete contact.avatarFile;
    return JSON.stringify(db);
  };
  const text = book(contactCount);
  const smallText = book(smallCount);
  const start = (/** @type {string} */ data) => startApp({ binary, env: frameEnv, files: { "data.json": data }, waitForPage: false });

  // The day's first starts, then later ones, the small book's first in each
  // pair: a busy spell of the machine then tends to hit both alike. The
  // day's backup ends the start's background work here (the books have no
  // photos and no history).
  let small = await start(smallText);
  const smallFirst = await timeToFirstRows(small);
  await waitForDaysBackup(small);
  await small.quit();
  let app = await start(text);
  try {
    const first = await timeToFirstRows(app);
    await waitForDaysBackup(app);
    const parseMs = await parseTime(app);
    await app.quit();

    // Later starts in pairs, the small book's first in each: a single pair
    // moves by a fifth between runs on a shared machine; the median of the
    // pairs' ratios holds still.
    const laterPairs = [];
    for (let pair = 0; pair < extraLaterPairs; pair++) {
      small = await small.restart({ waitForPage: false });
      const little = await timeToFirstRows(small);
      await small.quit();
      app = await app.restart({ waitForPage: false });
      const big = await timeToFirstRows(app);
      await app.quit();
      laterPairs.push({ big, little });
    }
    small = await small.restart({ waitForPage: false });
    const smallAgain = await timeToFirstRows(small);
    const smallAfterRows = await longestFrameGap(small, 3000);
    // The same keys over the small book: what a keystroke costs this machine
    // at the moment, whatever the book's size.
    const smallKeys = await typeKeys(small);
    await small.quit();
    await small.cleanUp();
    app = await app.restart({ waitForPage: false });
    const again = await timeToFirstRows(app);
    // What the start does after the first rows (photos, history, the search
    // texts and sort orders) runs in slices; a user's first keystroke comes
    // a moment later.
    const afterRows = await longestFrameGap(app, 3000);

    const driver = app.requireDriver();
    const keys = await typeKeys(app);

    const sorts = [];
    for (const label of ["E-Mail", "E-Mail", "Firma", "Name", "Name"]) {
      const header = await driver.findElement(By.xpath(`//th/button[normalize-space()="${label}"]`));
      sorts.push({ label, ...(await probeClick(app, header)) });
    }

    // The whole list, its header tick box, its last contact and back.
    const showAll = await probeClick(app, await buttonNamed(app, "Alle anzeigen"));
    const allRows = await shownCount(app);
    const scrolled = await scrollDown(app, 60, 160);
    await scrollTop(app, 0);
    const tickAll = await probeClick(app, await app.findElement('[data-tour="bulk-select"] input'));
    const untick = await probeClick(app, await buttonNamed(app, "Auswahl aufheben"));
    await scrollTop(app, 1e9);
    const lastLink = await waitUntil(async () => {
      const links = await driver.findElements(By.css("tr[data-contact-id] a"));
      return links.length > 0 ? links[links.length - 1] : null;
    }, { message: "the last row" });
    const open = await clickUntil(app, lastLink, "[data-tour=contact-card]");
    const back = await clickUntil(
      app,
      await app.waitForXpath('//a[normalize-space()="Alle Kontakte"]'),
      "tr[data-contact-id]",
    );

    // A bulk action over every contact a search keeps: above 10,000 of them.
    await setSearch(app, "example.de");
    await probeClick(app, await buttonNamed(app, "Alle anzeigen"));
    await scrollTop(app, 0);
    await probeClick(app, await app.findElement('[data-tour="bulk-select"] input'));
    const selected = await shownCount(app);
    const archive = await probeClick(app, await buttonNamed(app, "Archivieren"));

    const ratio = (/** @type {number} */ ms) => `${(ms / parseMs).toFixed(2)} × JSON.parse`;
    const gap = (/** @type {{ gap: number }} */ entry, goal = 100) => `longest frame gap ${fmt(entry.gap)} (goal < ${goal} ms)`;
    console.log(`contact list at ${contactCount} contacts, data.json ${(text.length / 1048576).toFixed(1)} MiB; the small book has ${smallCount}`);
    console.log(`JSON.parse of data.json in the page:        ${fmt(parseMs)}`);
    const startLine = (/** @type {string} */ name, /** @type {{ rows: number, loaded: number }} */ big, /** @type {{ rows: number }} */ little) => {
      console.log(`start to first rows, ${name}: ${fmt(big.rows)} / ${fmt(little.rows)} = ${(big.rows / little.rows).toFixed(2)}   (goal ≤ 1.35)`);
      console.log(`  of which start to the database loaded: ${fmt(big.loaded)}  ${ratio(big.loaded)}`);
    };
    startLine("first start of the day", first, smallFirst);
    startLine("a later start         ", again, smallAgain);
    laterPairs.push({ big: again, little: smallAgain });
    const pairRatios = laterPairs.map(({ big, little }) => big.rows / little.rows);
    console.log(
      `  later starts, median of ${pairRatios.length} pairs: ${median(pairRatios).toFixed(2)}   (goal ≤ 1.35; the pairs ${pairRatios.map((r) => r.toFixed(2)).join(", ")})`,
    );
    console.log(`longest frame gap in the 3 s after the first rows: ${fmt(afterRows)} (goal < 100 ms; at ${smallCount} contacts ${fmt(smallAfterRows)})`);
    for (const entry of keys) {
      console.log(`keystroke ${entry.key.padEnd(2)} to updated list: ${fmt(entry.settled)}  ${ratio(entry.settled)}  (goal < 100 ms), ${gap(entry)}`);
    }
    const keyTimes = keys.map((k) => k.settled);
    const smallTimes = smallKeys.map((k) => k.settled);
    console.log(`keystroke median / max:                      ${fmt(median(keyTimes))} / ${fmt(Math.max(...keyTimes))}   (goal median < 30 ms, max < 100 ms)`);
    console.log(`  the same keys at ${smallCount} contacts:             ${fmt(median(smallTimes))} / ${fmt(Math.max(...smallTimes))}`);
    console.log(`  longest frame gap over the keys:           ${fmt(Math.max(...keys.map((k) => k.gap)))} (at ${smallCount} contacts ${fmt(Math.max(...smallKeys.map((k) => k.gap)))})`);
    for (const entry of sorts) {
      console.log(`sort by ${entry.label.padEnd(6)} to updated list: ${fmt(entry.settled)}  ${ratio(entry.settled)}, ${gap(entry)}`);
    }
    console.log(`sort median / max:                           ${fmt(median(sorts.map((s) => s.settled)))} / ${fmt(Math.max(...sorts.map((s) => s.settled)))}   (goal < 200 ms)`);
    console.log(`"Alle anzeigen", ${allRows} rows:              ${fmt(showAll.settled)}  (goal < 300 ms), ${gap(showAll)}`);
    console.log(
      `scrolling the full list, 160 px a frame, a row focused: frames ${fmt(scrolled.mean)} apart, longest gap ${fmt(scrolled.longest)} (goal < 100 ms); focus kept: ${scrolled.focusKept ? "yes" : "NO"}`,
    );
    console.log(`header tick box over ${allRows} rows:           ${fmt(tickAll.settled)}, ${gap(tickAll)}`);
    console.log(`"Auswahl aufheben" of ${allRows}:               ${fmt(untick.settled)}, ${gap(untick)}`);
    console.log(`opening the last contact of the full list:  ${fmt(open.ms)}, ${gap(open)}`);
    console.log(`back to the full list:                      ${fmt(back.ms)}, ${gap(back)}`);
    console.log(`bulk archive of ${selected} selected, with the list: ${fmt(archive.settled)}  (goal < 100 ms), ${gap(archive)}`);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
}

await main();
