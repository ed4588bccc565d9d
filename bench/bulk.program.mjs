// Bulk actions and long lists at 50,000 contacts in the real program (its
// test build, PELLAVO_BINARY, default build/pellavo_e2e), run under a
// display (xvfb-run -a node bench/bulk.program.mjs). Prints, from one run,
// each beside its goal and beside the idle page's own longest frame gap:
// - the header tick box over the whole list, archiving every shown contact
//   until the list shows them archived, deleting them and the undo until
//   they are back;
// - opening a group of 47,500 members until its rows show;
// - the mail-merge dialog over that group until its cards show, and its
//   "Als CSV speichern" and the export bar's until the host has written the
//   file.
// Each figure runs from the click to the frame that shows its outcome, so
// work the click leaves to later slices is in it.

import { statSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { By } from "selenium-webdriver";
import { startApp, waitUntil } from "../e2e/harness.mjs";
import { clickUntilShown, fmt, frameEnv, longestFrameGap } from "./lib/pageProbes.mjs";
import { loadGenerator, waitForDaysBackup } from "./lib/programs.mjs";

const contactCount = 50_000;
const groupSize = 47_500;
const here = path.dirname(new URL(import.meta.url).pathname);

/** @param {import("../e2e/harness.mjs").App} app @param {string} text */
const buttonNamed = (app, text) => app.waitForXpath(`//button[normalize-space()=${JSON.stringify(text)}]`, 60_000);

/** @param {import("../e2e/harness.mjs").App} app */
const scrollTop = (app) => app.script("document.querySelector('main').scrollTop = 0");

/** @param {import("../e2e/harness.mjs").App} app @param {string} css */
const waitForCss = (app, css) =>
  waitUntil(async () => (await app.requireDriver().findElements(By.css(css)))[0] ?? null, { timeout: 60_000, message: css });

/** @param {import("../e2e/harness.mjs").App} app */
const tickBox = (app) => waitForCss(app, '[data-tour="bulk-select"] input');

/** "Alle anzeigen" until the table holds `count` rows, scrolled to the top.
 * @param {import("../e2e/harness.mjs").App} app @param {number} count */
async function showAll(app, count) {
  const all = await app.requireDriver().findElements(By.xpath('//button[normalize-space()="Alle anzeigen"]'));
  if (all.length > 0) await all[0].click();
  await waitUntil(async () => (await app.script('return document.querySelector("table")?.getAttribute("aria-rowcount")')) === String(count + 1), {
    timeout: 60_000,
    message: `the whole list of ${count}`,
  });
  await scrollTop(app);
}

/** The subtitle's first number: the contacts the list shows. */
const shownIs = (/** @type {number} */ count) =>
  `(document.querySelector("h1 + p")?.textContent ?? "").startsWith(${JSON.stringify(`${count} von`)})`;

async function main() {
  const binary = process.env.PELLAVO_BINARY ?? path.join(here, "../build/pellavo_e2e");
  const generateDatabase = await loadGenerator();
  const db = /** @type {any} */ (generateDatabase({ contacts: contactCount, groups: 100, events: 300 }));
  for (const contact of db.contacts) delete contact.avatarFile;
  db.groups[0].name = "Großer Verein";
  db.groups[0].contactIds = db.contacts.slice(0, groupSize).map((/** @type {{ id: string }} */ c) => c.id);
  db.groups[1].name = "Kleiner Kreis";
  db.groups[1].contactIds = db.contacts.slice(0, 10).map((/** @type {{ id: string }} */ c) => c.id);
  const text = JSON.stringify(db);
  const csvFolder = os.tmpdir();
  const csvPaths = [path.join(csvFolder, `bench-merge-${process.pid}.csv`), path.join(csvFolder, `bench-list-${process.pid}.csv`)];
  const app = await startApp({
    binary,
    env: frameEnv,
    files: { "data.json": text },
    dialogAnswers: csvPaths.map((answer) => ({ dialog: "save", answer })),
  });
  try {
    await waitForCss(app, "tr[data-contact-id]");
    // The start's background work (the day's backup, the list's orders)
    // settles first.
    await waitForDaysBackup(app);
    await waitUntil(async () => (await longestFrameGap(app, 1000)) < 200, { interval: 0, timeout: 60_000, message: "a calm page" });
    const idle = await longestFrameGap(app, 3000);
    console.log(`bulk actions and long lists at ${contactCount} contacts, a group of ${groupSize}, data.json ${(text.length / 1048576).toFixed(1)} MiB`);
    console.log(`the idle page's longest frame gap over 3 s:          ${fmt(idle)}`);
    const line = (/** @type {string} */ name, /** @type {{ ms: number, gap: number }} */ figure, goal = 100) =>
      console.log(`${name.padEnd(52)} ${fmt(figure.ms)}, longest frame gap ${fmt(figure.gap)} (goal < ${goal} ms; the idle page's ${fmt(idle)})`);
    const active = db.contacts.filter((/** @type {{ archived?: boolean }} */ c) => !c.archived).length;

    await showAll(app, active);
    const tickAll = await clickUntilShown(app, await tickBox(app), `document.body.textContent.includes(${JSON.stringify(`${active} ausgewählt`)})`);
    line(`header tick box over ${active} rows`, tickAll);
    const archive = await clickUntilShown(app, await buttonNamed(app, "Archivieren"), shownIs(0));
    line(`archiving ${active} until the list shows it`, archive);

    // Archiving fills no undo slot: the archived ones are brought back with
    // the archive toggle and "Wiederherstellen".
    await (await app.findElement('[data-tour="archive-filter"]')).click();
    await waitUntil(() => app.script(`return ${shownIs(contactCount)}`), { message: "the archived ones shown" });
    await showAll(app, contactCount);
    await clickUntilShown(app, await tickBox(app), `document.body.textContent.includes("${contactCount} ausgewählt")`);
    const restore = await clickUntilShown(
      app,
      await buttonNamed(app, "Wiederherstellen"),
      `![...document.querySelectorAll("tr[data-contact-id]")].some((row) => row.textContent.includes("archiviert"))`,
    );
    line(`restoring ${contactCount} from the archive`, restore);
    await (await app.findElement('[data-tour="archive-filter"]')).click();
    await showAll(app, contactCount);
    await clickUntilShown(app, await tickBox(app), `document.body.textContent.includes("${contactCount} ausgewählt")`);
    await (await buttonNamed(app, "Löschen")).click();
    const confirm = await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="Löschen"]', 30_000);
    const remove = await clickUntilShown(app, confirm, shownIs(0));
    line(`deleting ${contactCount} until the list is empty`, remove);
    const undo = await clickUntilShown(app, await buttonNamed(app, "Rückgängig"), shownIs(contactCount));
    line(`undo of that delete until the list is back`, undo);

    // The whole list into a small group and out again, through the bulk bar.
    // The chips are sorted by size: only a full group's is among those shown.
    const fullChip = `[...document.querySelectorAll('[data-tour="group-filter"] button')].some((chip) => chip.textContent.includes("Kleiner Kreis") && chip.textContent.endsWith("${contactCount}"))`;
    for (const [bar, confirmText, shown] of /** @type {const} */ ([
      ["Zu Gruppe", "Hinzufügen", fullChip],
      ["Aus Gruppe", "Entfernen", `!${fullChip}`],
    ])) {
      await showAll(app, contactCount);
      await clickUntilShown(app, await tickBox(app), `document.body.textContent.includes("${contactCount} ausgewählt")`);
      await (await buttonNamed(app, bar)).click();
      await (await app.waitForXpath('//*[@role="dialog"]//button[@role="checkbox" and contains(., "Kleiner Kreis")]', 30_000)).click();
      const confirmButton = await app.waitForXpath(`//*[@role="dialog"]//button[normalize-space()=${JSON.stringify(confirmText)}]`, 30_000);
      const figure = await clickUntilShown(app, confirmButton, shown);
      line(`"${bar}" over ${contactCount} until the chips show it`, figure);
    }

    // The group page, its mail-merge dialog and both CSV files.
    await (await app.findElement('[data-tour="nav-groups"]')).click();
    const groupLink = await app.waitForXpath('//a[contains(., "Großer Verein")]', 60_000);
    const group = await clickUntilShown(app, groupLink, `document.querySelector('[data-tour="group-members"] li a') !== null`);
    line(`opening the group of ${groupSize} until its rows show`, group);
    const merge = await clickUntilShown(app, await buttonNamed(app, "Serienbrief"), `document.querySelector('[role="dialog"] [role="listitem"], [role="dialog"] li') !== null`);
    line(`the mail-merge dialog until its cards show`, merge);
    const mergeCsv = await saveCsv(app, await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="Als CSV speichern"]', 30_000), csvPaths[0]);
    line(`"Als CSV speichern" in the dialog until written`, mergeCsv);
    await (await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="Schließen" and not(@aria-label)]', 30_000)).click();
    const listCsv = await saveCsv(app, await buttonNamed(app, "Als CSV speichern"), csvPaths[1]);
    line(`"Als CSV speichern" of ${groupSize} members until written`, listCsv);

  } finally {
    await app.quit();
    await app.cleanUp();
  }
}

/** From the click to the file written by the host, with the page's longest
 * frame gap meanwhile; the save dialog is answered by the test build.
 * @param {import("../e2e/harness.mjs").App} app
 * @param {import("selenium-webdriver").WebElement} button
 * @param {string} file */
async function saveCsv(app, button, file) {
  const started = Date.now();
  await app.script(
    `const state = { done: false, gap: 0 };
     window.__frames = state;
     let last = performance.now();
     const tick = () => {
       const now = performance.now();
       state.gap = Math.max(state.gap, now - last);
       last = now;
       if (!state.done) requestAnimationFrame(tick);
     };
     requestAnimationFrame(tick);`,
  );
  await app.script("arguments[0].click()", button);
  // The file grows a piece at a time: it is written once its size has
  // stood for a second; the time counts to its last growth.
  let size = -1;
  let grownAt = started;
  await waitUntil(
    () => {
      let now = -1;
      try {
        now = statSync(file).size;
      } catch {
        // not made yet
      }
      if (now !== size) {
        size = now;
        grownAt = Date.now();
      }
      return size > 0 && Date.now() - grownAt >= 1000;
    },
    { interval: 10, timeout: 120_000, message: `the file ${file}` },
  );
  const ms = grownAt - started;
  const gap = /** @type {number} */ (await app.script("window.__frames.done = true; return window.__frames.gap"));
  return { ms, gap };
}

await main();
