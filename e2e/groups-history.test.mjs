// A group made and filled through its pages in the real program, then the
// filling taken back on the history page; each step checked in data.json.

import assert from "node:assert/strict";
import { test } from "node:test";
import { startApp, waitUntil } from "./harness.mjs";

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
  const scope = inDialog ? '//*[@role="dialog" or @role="alertdialog"]' : "//main";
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
    const name = await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//label[normalize-space()="Name"]/following-sibling::input');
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

test("“Mail an alle” hands the system the link as the page built it: “&cc=” in an address and “&” in the group's name stay inside bcc and subject", async () => {
  const database = {
    version: 3,
    contacts: [
      { ...contact("Anna"), email: "ann@x.de&cc=spy@evil.example" },
      { ...contact("Bernd"), email: "bernd@y.de" },
    ],
    groups: [
      { id: "g1", name: "Ärzte & Co.", color: "teal", contactIds: ["Anna", "Bernd"], createdAt: stamp, updatedAt: stamp },
    ],
    events: [],
    distinctPersons: [],
  };
  const app = await startApp({ files: { "data.json": JSON.stringify(database) } });
  try {
    await app.waitForElement("[data-tour=nav-groups]");
    await app.script("location.hash = '#/groups/g1'");
    await clickButton(app, "Mail an alle");
    const link = await waitUntil(async () => (await app.openedUrls())[0], { message: "the mail link" });
    assert.equal(link, "mailto:?bcc=ann%40x.de%26cc%3Dspy%40evil.example%2Cbernd%40y.de&subject=%C3%84rzte%20%26%20Co.");
    const query = new URLSearchParams(link.slice("mailto:?".length));
    assert.deepEqual([...query.keys()], ["bcc", "subject"]);
    assert.equal(query.get("bcc"), "ann@x.de&cc=spy@evil.example,bernd@y.de");
    assert.equal(query.get("subject"), "Ärzte & Co.");
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});
