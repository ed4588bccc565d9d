// A line of the history log whose before states are no proper records,
// taken back on the history page of the real program: what can be read is
// put back as a load would read it, the rest is left out with a word, and
// every page renders afterwards.

import assert from "node:assert/strict";
import { test } from "node:test";
import { startApp, waitUntil } from "./harness.mjs";

const stamp = "2024-05-01T08:00:00.000Z";

/** @param {string} id @param {string} firstName */
function contact(id, firstName) {
  return { id, firstName, lastName: "Muster", archived: false, createdAt: stamp, updatedAt: stamp };
}

const anna = contact("anna", "Anna");
const ben = contact("ben", "Ben");
const chor = { id: "g1", name: "Chor", color: "teal", contactIds: ["anna", "ben"], createdAt: stamp, updatedAt: stamp };
const fest = { id: "e1", name: "Fest", eventDate: stamp, attendees: [{ contactId: "anna" }, { groupId: "g1" }], createdAt: stamp, updatedAt: stamp };

const databaseText = JSON.stringify({ version: 3, contacts: [anna, ben], groups: [chor], events: [fest], distinctPersons: [] });

// Well-formed as a log line, but its before states are a contact of nothing
// but an id, a contact without id, a group without members list and an
// event without guest list.
const logLine = JSON.stringify({
  id: "alt",
  at: stamp,
  label: "Alte Änderung",
  changes: [
    { kind: "contact", id: "anna", before: { id: "bad" }, after: anna },
    { kind: "contact", id: "ben", before: { firstName: "Ben", lastName: "Alt", archived: false }, after: ben },
    { kind: "group", id: "g1", before: { id: "g1", name: "Chor", color: "teal" }, after: chor },
    { kind: "event", id: "e1", before: { id: "e1", name: "Fest", eventDate: stamp }, after: fest },
  ],
}) + "\n";

/** Every route with the main heading it shows. */
const pages = [
  ["/contacts", "Kontakte"],
  ["/contacts/anna", "Anna Muster"],
  ["/contacts/ben", "Ben Alt"],
  ["/groups", "Gruppen"],
  ["/groups/g1", "Chor"],
  ["/events", "Events"],
  ["/events/e1", "Fest"],
  ["/history", "Verlauf"],
  ["/settings", "Einstellungen"],
];

/** Goes to the route and waits for its main heading, failing on the error
 * screen. @param {import("./harness.mjs").App} app @param {string} route @param {string} heading */
async function showPage(app, route, heading) {
  await app.script(`location.hash = ${JSON.stringify("#" + route)}`);
  await waitUntil(async () => {
    const state = /** @type {{ text: string, heading: string | null }} */ (
      await app.script("return { text: document.body.textContent, heading: document.querySelector('main h1')?.textContent ?? null }")
    );
    if (state.text.includes("Pellavo hat einen Fehler festgestellt")) throw new Error(`the error screen on ${route}: ${state.text}`);
    return state.heading?.trim() === heading;
  }, { message: `the page ${route} with its heading ${heading}` });
}

test("a corrupt log line taken back on the history page leaves every page rendering", async () => {
  const app = await startApp({ files: { "data.json": databaseText, "history.jsonl": logLine } });
  try {
    await app.waitForElement("[data-tour=nav-history]");
    await app.script("location.hash = '#/history'");
    await app.clickWhenReady('//main//button[starts-with(normalize-space(), "Rückgängig")]');
    const note = await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//p[@role="note"]');
    assert.equal(await note.getAttribute("textContent"), "1 Eintrag bleibt, wie er ist: Sein früherer Stand im Verlauf ist nicht lesbar.");
    await app.clickWhenReady('//*[@role="dialog" or @role="alertdialog"]//button[starts-with(normalize-space(), "Zurücknehmen")]');

    const saved = await app.waitForSavedDatabase((db) => db.groups[0]?.contactIds.length === 0, "the revert on disk");
    assert.deepEqual(saved.contacts, [anna, { ...ben, lastName: "Alt", createdAt: saved.contacts[1].createdAt, updatedAt: saved.contacts[1].updatedAt }]);
    assert.deepEqual(saved.events[0].attendees, []);

    await waitUntil(
      async () => /** @type {string} */ (await app.script("return document.querySelector('main').textContent")).includes("Zurückgenommen: Alte Änderung"),
      { message: "the revert listed on the history page" },
    );
    for (const [route, heading] of pages) await showPage(app, route, heading);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});
