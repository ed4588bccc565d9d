// A group made and filled through its pages in the real program, then the
// filling taken back on the history page; each step checked in data.json.

import assert from "node:assert/strict";
import { test } from "node:test";
import { startApp } from "./harness.mjs";

const stamp = "2024-05-01T08:00:00.000Z";

/** @param {string} id @param {boolean} archived */
function contact(id, archived = false) {
  return { id, firstName: id, lastName: "Muster", archived, createdAt: stamp, updatedAt: stamp };
}

const databaseText = JSON.stringify({
  version: 3,
  contacts: [contact("Anna"), contact("Bernd"), contact("Clara", true)],
  groups: [],
  events: [],
  distinctPersons: [],
});

/** A button whose text begins with `text` (key caps may follow it), in the
 * open dialog or else on the page itself.
 * @param {import("./harness.mjs").App} app @param {string} text @param {boolean} [inDialog] */
async function clickButton(app, text, inDialog = false) {
  const scope = inDialog ? '//*[@role="dialog"]' : "//main";
  await app.clickWhenReady(`${scope}//button[starts-with(normalize-space(), ${JSON.stringify(text)})]`);
}

/** The saved group of that name, once `check` holds for it.
 * @param {import("./harness.mjs").App} app @param {string} name
 * @param {(group: { contactIds: string[] }) => boolean} check @param {string} message */
async function savedGroup(app, name, check, message) {
  /** @param {any} db */
  const groupOf = (db) => db.groups.find((/** @type {{ name: string }} */ g) => g.name === name);
  return groupOf(await app.waitForSavedDatabase((db) => {
    const group = groupOf(db);
    return group !== undefined && check(group);
  }, message));
}

test("a group made and filled on its pages, the filling taken back on the history page", async () => {
  const app = await startApp({ files: { "data.json": databaseText } });
  try {
    await app.waitForElement("[data-tour=nav-groups]");
    await app.script("location.hash = '#/groups'");
    await clickButton(app, "Neue Gruppe");
    const name = await app.waitForXpath('//*[@role="dialog"]//label[normalize-space()="Name"]/following-sibling::input');
    await name.sendKeys("Chor");
    await clickButton(app, "Gruppe anlegen", true);
    await savedGroup(app, "Chor", (group) => group.contactIds.length === 0, "the new group on disk");

    await app.clickWhenReady('//a[contains(@href, "#/groups/")][.//*[normalize-space()="Chor"]]');
    await clickButton(app, "Mitglieder hinzufügen");
    // The picker offers the active contacts only.
    await clickButton(app, "Alle", true);
    await clickButton(app, "Hinzufügen", true);
    const filled = await savedGroup(app, "Chor", (group) => group.contactIds.length > 0, "the members on disk");
    assert.deepEqual([...filled.contactIds].sort(), ["Anna", "Bernd"]);
    await app.waitForElement("[data-tour=group-members]");

    await app.script("location.hash = '#/history'");
    // The newest entry stands first: adding the members.
    await clickButton(app, "Rückgängig");
    await clickButton(app, "Zurücknehmen", true);
    await savedGroup(app, "Chor", (group) => group.contactIds.length === 0, "the members taken back on disk");
    const history = /** @type {string} */ (await app.script("return document.querySelector('main').textContent"));
    assert.match(history, /Zurückgenommen/);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});
