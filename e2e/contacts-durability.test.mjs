// Durability of contacts made and changed through the interface: the
// program killed with SIGKILL at random moments, and a photo kept over a
// close and a new start.

import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { By } from "selenium-webdriver";
import { sleep, startApp, waitUntil, withTimeout } from "./harness.mjs";

const kills = 50;
const loadFailed = "Fehler beim Laden der Daten";

/** @param {import("./harness.mjs").App} app @param {string} text */
async function clickButton(app, text) {
  await (await app.waitForXpath(`//button[normalize-space()=${JSON.stringify(text)}]`)).click();
}

/** @param {import("./harness.mjs").App} app @param {string} label */
async function dialogInput(app, label) {
  return app.waitForXpath(`//*[@role="dialog" or @role="alertdialog"]//label[normalize-space()=${JSON.stringify(label)}]/following-sibling::input`);
}

/** @param {import("./harness.mjs").App} app */
async function dialogClosed(app) {
  await waitUntil(async () => (await app.requireDriver().findElements(By.css('[role="dialog"]'))).length === 0, {
    message: "the dialog to close",
  });
}

/** The list or the load-error screen, whichever comes.
 * @param {import("./harness.mjs").App} app */
async function startScreen(app) {
  return waitUntil(
    async () => {
      const text = /** @type {string} */ (await app.script("return document.body.innerText"));
      if (text.includes(loadFailed)) return "error";
      return (await app.script('return !!document.querySelector("[data-tour=new-contact]")')) ? "list" : null;
    },
    { timeout: 60_000, message: "the list or the error screen" },
  );
}

/** The total in the list's subtitle, "… von <n> Kontakten".
 * @param {import("./harness.mjs").App} app */
async function listedTotal(app) {
  const text = /** @type {string} */ (await app.script('return document.querySelector("h1").nextElementSibling.textContent'));
  const match = /von (\d+) Kontakten$/.exec(text);
  assert.ok(match, `subtitle ${text}`);
  return Number(match[1]);
}

/** Names that sort before every earlier one, so that the newest contact is
 * the list's first row, which the list always renders. */
let namesLeft = 100_000;
const nextName = () => `K${--namesLeft}`;

/** Creates a contact, then gives it a company on its page, and goes on
 * until the program is gone, with a person's pause after each submit, so
 * that saves come between the changes too. Each name is written down before
 * its submit, each company once its dialog has closed.
 * @param {import("./harness.mjs").App} app @param {{ attempted: string[], edited: string[] }} work */
async function createAndEdit(app, { attempted, edited }) {
  for (;;) {
    const name = nextName();
    await (await app.waitForElement('[data-tour="new-contact"]')).click();
    await (await dialogInput(app, "Vorname")).sendKeys(name);
    attempted.push(name);
    await clickButton(app, "Kontakt anlegen");
    await dialogClosed(app);
    await sleep(Math.random() * 600);
    // The link's text holds the avatar's initial too; its title is the name.
    const link = await app.waitForXpath(`//tr[@data-contact-id]//a[normalize-space(@title)=${JSON.stringify(name)}]`);
    await link.click();
    await clickButton(app, "Bearbeiten");
    await (await dialogInput(app, "Firma")).sendKeys(`Firma ${name}`);
    await clickButton(app, "Speichern");
    await dialogClosed(app);
    edited.push(name);
    await sleep(Math.random() * 600);
    await (await app.waitForXpath('//a[normalize-space()="Alle Kontakte"]')).click();
  }
}

/** The first names in data.json as it stands (it is only ever replaced
 * whole), or none when there is none.
 * @param {import("./harness.mjs").App} app @returns {Promise<string[]>} */
async function savedNames(app) {
  const db = await app.savedDatabase();
  return db ? db.contacts.map((/** @type {{ firstName: string }} */ contact) => contact.firstName) : [];
}

/**
 * Waits until the work of this run has come to a point drawn at random, of
 * three kinds in turn: the k-th name typed and about to be submitted, the
 * k-th contact in data.json, the k-th company submitted. A further moment of
 * up to half a second spreads the kills around it. The checks after the
 * kill hold whenever it comes; the point makes sure the work was under way,
 * also on a machine too slow to get far in a fixed time.
 * @param {import("./harness.mjs").App} app @param {{ attempted: string[], edited: string[] }} work @param {number} run
 * @param {Promise<unknown>} failed settles when the work stops with an error
 */
async function killPoint(app, work, run, failed) {
  const k = 1 + Math.floor(Math.random() * 2);
  /** @type {[string, () => Promise<boolean>][]} */
  const kinds = [
    ["typed", async () => work.attempted.length >= k],
    ["saved", async () => work.attempted.length >= k && (await savedNames(app)).includes(work.attempted[k - 1])],
    ["edited", async () => work.edited.length >= k],
  ];
  const [kind, reached] = kinds[run % kinds.length];
  await Promise.race([
    waitUntil(reached, { timeout: 120_000, message: `run ${run}: contact ${k} ${kind}` }),
    failed.then((error) => {
      throw new Error(`run ${run}: the work stopped before contact ${k} was ${kind}: ${String(error)}`);
    }),
  ]);
  await sleep(Math.random() * 500);
}

test(`killed ${kills} times while contacts are made and changed, every start loads the newest saved state`, async (t) => {
  /** What the last start loaded, in order. @type {string[]} */
  let loaded = [];
  let submitted = 0;
  // The book is there from the start: a first start's file comes with its
  // first save, which the first kill may come before.
  const emptyBook = { version: 3, contacts: [], groups: [], events: [], distinctPersons: [] };
  let app = await startApp({ files: { "data.json": JSON.stringify(emptyBook) } });
  try {
    for (let run = 1; run <= kills; run++) {
      assert.equal(await startScreen(app), "list", `start ${run} shows the list`);
      /** The names of this run: each written down before its submit, and
       * once its company has been submitted. */
      const progress = { attempted: /** @type {string[]} */ ([]), edited: /** @type {string[]} */ ([]) };
      const { attempted } = progress;
      /** @type {(error: unknown) => void} */
      let stopped = () => {};
      const failed = new Promise((resolve) => (stopped = resolve));
      const work = createAndEdit(app, progress).catch((error) => stopped(error));
      // Anywhere in the work: while typing, before, during or after a save.
      await killPoint(app, progress, run, failed);
      // What data.json holds right before the kill stays.
      const savedBeforeKill = await savedNames(app);
      await app.kill();
      // A WebDriver answer cut off mid-body by the kill never settles (the
      // client listens for its end only), so the work is given a bound.
      await withTimeout(work, 15_000, "the work to stop").catch(() => {});
      submitted += attempted.length;

      const file = await app.readDataFile("data.json");
      assert.ok(file, `data.json exists after kill ${run}`);
      /** @type {{ contacts: { firstName: string, company?: string }[] }} */
      let db;
      try {
        db = JSON.parse(file.toString("utf8"));
      } catch (error) {
        assert.fail(`data.json does not parse after kill ${run}: ${String(error)}`);
      }
      const names = db.contacts.map((contact) => contact.firstName);
      assert.deepEqual(names.slice(0, savedBeforeKill.length), savedBeforeKill, `kill ${run}: what was saved before the kill stays`);
      // A state that existed: what the start loaded, then the first contacts
      // of this run in the order they were made.
      assert.deepEqual(names.slice(0, loaded.length), loaded, `kill ${run}: nothing saved before is lost`);
      const added = names.slice(loaded.length);
      assert.deepEqual(added, attempted.slice(0, added.length), `kill ${run}: the contacts of this run, in order`);
      for (const contact of db.contacts) {
        if (contact.company !== undefined) assert.equal(contact.company, `Firma ${contact.firstName}`);
      }

      app = await app.restart();
      assert.notEqual(await startScreen(app), "error", `start after kill ${run}`);
      assert.equal(await listedTotal(app), names.length, `start after kill ${run} loads the newest saved state`);
      loaded = names;
    }
    t.diagnostic(`${submitted} contacts submitted, ${loaded.length} saved over ${kills} kills`);
    assert.ok(loaded.length > 0, "some contacts were saved");
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

// A 1 × 1 PNG.
const tinyPng = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==",
  "base64",
);

test("a contact made with a photo keeps it over closing the window and starting again", async () => {
  let app = await startApp();
  try {
    const picture = path.join(app.dataHome, "bild.png");
    await writeFile(picture, tinyPng);
    await (await app.waitForElement('[data-tour="new-contact"]')).click();
    await (await dialogInput(app, "Vorname")).sendKeys("Foto");
    await (await dialogInput(app, "Nachname")).sendKeys("Frieda");
    await (await app.findElement('[role="dialog"] input[type="file"]')).sendKeys(picture);
    await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="Bild entfernen"]');
    await clickButton(app, "Kontakt anlegen");
    await dialogClosed(app);
    await app.waitForElement('tr[data-contact-id] img[src^="blob:"]');

    await app.requestClose();
    assert.equal(await app.waitForExit(), true);
    await app.ended();
    const db = await app.savedDatabase();
    const saved = db.contacts[0];
    assert.deepEqual([saved.firstName, saved.lastName], ["Foto", "Frieda"]);
    assert.match(saved.avatarFile, /\.jpg$/);
    assert.ok(existsSync(path.join(app.dataDir, "avatars", saved.avatarFile)), "the photo file");

    app = await app.restart();
    const image = await app.waitForElement(`tr[data-contact-id="${saved.id}"] img[src^="blob:"]`);
    assert.ok(await image.isDisplayed());
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});
