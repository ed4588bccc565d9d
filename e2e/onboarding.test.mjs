// The first start in the real program: the welcome, the guided tour with
// sample data over the real pages, the sample data gone again at its end,
// and no welcome at the next start.

import assert from "node:assert/strict";
import { test } from "node:test";
import { By } from "selenium-webdriver";
import { startApp, waitUntil } from "./harness.mjs";

/** @param {import("./harness.mjs").App} app @param {string} text */
async function clickButton(app, text) {
  await app.clickWhenReady(`//button[starts-with(normalize-space(), ${JSON.stringify(text)})]`);
}

test("the first start's welcome, a tour with sample data to its end, and no welcome again", async () => {
  let app = await startApp({ welcome: true });
  try {
    await clickButton(app, "Erst mal mit Beispieldaten");
    const withSamples = await app.waitForSavedDatabase((db) => db.contacts.length > 0, "the sample data saved");
    assert.ok(withSamples.contacts.every((/** @type {{ id: string }} */ c) => c.id.startsWith("demo-")));

    // Every step finds its place on the real pages; the last one ends the tour.
    const driver = app.requireDriver();
    let steps = 1;
    for (; steps < 30; steps++) {
      const [finish] = await driver.findElements(By.xpath('//button[normalize-space()="Fertig"]'));
      if (finish) break;
      await clickButton(app, "Weiter");
    }
    assert.ok(steps > 10, `the tour went through ${steps} steps`);
    await clickButton(app, "Fertig");
    await clickButton(app, "Los geht");

    await app.waitForSavedDatabase(
      (db) => db.contacts.length === 0 && db.groups.length === 0 && db.events.length === 0,
      "the sample data gone again",
    );
    // The marker is written in place: a read during its write finds it short.
    const marker = await waitUntil(async () => {
      const bytes = await app.readDataFile("onboarding.json");
      try {
        return bytes === null ? null : JSON.parse(bytes.toString("utf8"));
      } catch {
        return null;
      }
    }, { message: "the welcome's marker written" });
    assert.equal(typeof marker.seenTour, "number");

    await app.quit();
    app = await app.restart();
    await app.waitForElement("[data-tour=nav-contacts]");
    // The page marks when it has decided on the welcome; a welcome it opened
    // would be drawn by the frames after.
    await app.waitForElement("html[data-welcome-settled]");
    await app.framesDrawn(2);
    assert.equal(await app.script("return document.querySelector('[role=dialog]') === null"), true);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});
