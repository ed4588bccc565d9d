// The first import of a new user inside the guided tour, in the real
// program: "Meine Kontakte laden" begins the tour at the import, whose card
// leaves the highlighted zone free; a list dropped on the zone's middle comes
// in, and so does one dropped on the card; the report and the conflict queue
// take real clicks above the tour, and the conflicts of a report closed with
// "OK" come back once the tour is over.

import assert from "node:assert/strict";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { By } from "selenium-webdriver";
import { sleep, startApp, waitUntil } from "./harness.mjs";

// Excel's and Outlook's CSV files are Windows-1252; every row pair is one
// person with two phone numbers, which the queue has to settle.
const firstList = "Vorname;Nachname;E-Mail;Telefon;Straße\r\nJörg;Müller;joerg@example.de;0221 1;Hauptstraße 5\r\nJörg;Müller;joerg@example.de;0221 2;\r\nAnna;Berg;anna@example.de;030 1;\r\n";
const secondList = "Vorname;Nachname;E-Mail;Telefon\r\nCarla;Weiß;carla@example.de;040 1\r\nCarla;Weiß;carla@example.de;040 2\r\n";

/** @param {string} text */
const button = (text) => `//button[starts-with(normalize-space(), ${JSON.stringify(text)})]`;

// The tour's card: the dialog with the tour's close button.
const tourCard = '[role="dialog"][aria-labelledby]:has([aria-label="Rundgang beenden"])';

/**
 * What `read` gives once it gives the same twice, `ms` and two drawn frames
 * apart; null is no answer yet.
 * @param {import("./harness.mjs").App} app
 * @param {() => Promise<unknown>} read
 * @param {number} ms
 * @param {string} message
 */
async function settled(app, read, ms, message) {
  return waitUntil(async () => {
    const before = JSON.stringify(await read());
    await sleep(ms);
    await app.framesDrawn(2);
    const after = await read();
    return after !== null && JSON.stringify(after) === before ? after : null;
  }, { message });
}

/**
 * The middle of the drop zone or of the tour's card, once the tour shows the
 * zone (it scrolls it into view and moves its card beside it) and neither
 * moves any more; the card then leaves the zone free. The point counts only
 * when the zone's own hit test, passing over the tour's layers, finds the
 * zone or the card there.
 * @param {import("./harness.mjs").App} app
 * @param {"zone" | "card"} where
 * @returns {Promise<{ x: number, y: number }>}
 */
async function dropPoint(app, where) {
  const read = () =>
    app.script(`if (!document.querySelector('[data-testid="tour-spotlight"]')) return null;
      const zone = document.querySelector('[data-tour="settings-csv"] [data-drop-zone]');
      const card = document.querySelector(${JSON.stringify(tourCard)});
      const box = (element) => { const b = element.getBoundingClientRect(); return [b.left, b.top, b.right, b.bottom]; };
      const [left, top, right, bottom] = box(${JSON.stringify(where)} === "zone" ? zone : card);
      const x = Math.round((left + right) / 2);
      const y = Math.round((top + bottom) / 2);
      const first = document.elementsFromPoint(x, y).find((element) => !element.hasAttribute("data-drop-through"));
      const takes = first !== undefined && (zone.contains(first) || first.closest("[data-drop-onto-zone]") !== null);
      return takes ? { x, y, zone: box(zone), card: box(card), window: [innerWidth, innerHeight] } : null;`);
  const found = /** @type {{ x: number, y: number, zone: number[], card: number[], window: number[] }} */ (
    await settled(app, read, 200, `a drop point on the ${where} that the zone takes`)
  );
  const { zone, card, window } = found;
  assert.deepEqual(window, [1280, 800]);
  // Free by the spotlight's 8 px at least, where its ring would stand.
  const apart = card[2] + 8 <= zone[0] || zone[2] + 8 <= card[0] || card[3] + 8 <= zone[1] || zone[3] + 8 <= card[1];
  assert.ok(apart, `the card ${card} leaves the zone ${zone} free`);
  assert.ok(zone[1] >= 0 && zone[3] <= window[1], `the zone ${zone} in view`);
  return { x: found.x, y: found.y };
}

/**
 * Waits until the tour's card has glided to its place: it moves for 300 ms
 * after each step and after each move of its target.
 * @param {import("./harness.mjs").App} app
 */
async function tourCardStill(app) {
  const read = () =>
    app.script(`const card = document.querySelector(${JSON.stringify(tourCard)});
      if (!card) return null;
      const box = card.getBoundingClientRect();
      return { left: box.left, top: box.top };`);
  await settled(app, read, 400, "the tour's card standing still");
}

/** @param {import("./harness.mjs").App} app */
async function queueShown(app) {
  const found = await app.requireDriver().findElements(By.xpath('//*[@role="dialog" or @role="alertdialog"]//h2[starts-with(., "Unterschiedliche Angaben klären")]'));
  return found.length > 0;
}

/** @param {{ firstName: string, lastName: string, phone?: string }[]} contacts */
const people = (contacts) => contacts.map((c) => `${c.firstName} ${c.lastName} ${c.phone ?? ""}`.trim()).sort();

test("the first import inside the tour, with a real pointer, keeps every person", async () => {
  const folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-first-import-"));
  const firstFile = path.join(folder, "kontakte.csv");
  const secondFile = path.join(folder, "chor.csv");
  await writeFile(firstFile, Buffer.from(firstList, "latin1"));
  await writeFile(secondFile, Buffer.from(secondList, "latin1"));
  const app = await startApp({ welcome: true });
  try {
    await app.clickWhenReady(button("Meine Kontakte laden"));
    await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//h2[normalize-space()="Zuerst deine Liste"]');

    // The report's action, then "OK": the queue comes above the tour.
    await app.dropFiles([firstFile], await dropPoint(app, "zone"));
    await app.clickWhenReady(button("Doppelte jetzt klären (1)"));
    await app.clickWhenReady(button("OK"));
    await app.clickWhenReady(button("Zu einem Eintrag zusammenlegen"));
    await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//h2[normalize-space()="Alles geklärt"]');
    await app.clickWhenReady(button("OK"));
    const first = await app.waitForSavedDatabase((db) => db.contacts.length === 2, "the first list settled");
    const joerg = first.contacts.find((/** @type {{ firstName: string }} */ c) => c.firstName === "Jörg");
    assert.deepEqual([joerg?.lastName, joerg?.street], ["Müller", "Hauptstraße 5"]);

    // Dropped on the card, which counts as the zone on this step. The report
    // closed with "OK" at once: the queue waits for the tour, which goes on
    // to another page first.
    await app.dropFiles([secondFile], await dropPoint(app, "card"));
    await app.waitForXpath(button("Doppelte jetzt klären (1)"));
    await app.clickWhenReady(button("OK"));
    // The queue would come in the render that takes the report away: once
    // the report has gone and the frames after it are drawn, it shows or
    // it waits.
    await waitUntil(async () => (await app.requireDriver().findElements(By.xpath(button("Doppelte jetzt klären (1)")))).length === 0, {
      message: "the report to close",
    });
    await app.framesDrawn(2);
    assert.equal(await queueShown(app), false, "the queue waits while the tour runs");
    await tourCardStill(app);
    await app.clickWhenReady(button("Weiter"));
    await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//h2[normalize-space()="Hier wohnen deine Kontakte"]');
    await tourCardStill(app);
    await app.clickWhenReady('//button[@aria-label="Rundgang beenden"]');
    await app.clickWhenReady(button("Los geht"));
    await waitUntil(() => queueShown(app), { message: "the held queue after the tour" });
    await app.clickWhenReady(button("Das sind verschiedene Personen"));
    await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//h2[normalize-space()="Alles geklärt"]');
    await app.clickWhenReady(button("OK"));

    const saved = await app.waitForSavedDatabase((db) => db.contacts.length === 4, "every person of both lists");
    assert.deepEqual(people(saved.contacts), ["Anna Berg 030 1", "Carla Weiß 040 1", "Carla Weiß 040 2", `Jörg Müller ${joerg?.phone}`]);
    assert.equal(saved.distinctPersons.length, 1);
  } finally {
    await app.quit();
    await app.cleanUp();
    await rm(folder, { recursive: true, force: true });
  }
});
