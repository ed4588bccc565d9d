// The contact pages' main roads through the real program: create, search,
// filter, sort, page, the bulk actions, edit, archive, delete and its undo.

import assert from "node:assert/strict";
import { test } from "node:test";
import { By, Key } from "selenium-webdriver";
import { startApp, waitUntil } from "./harness.mjs";

const stamp = "2024-05-01T08:00:00.000Z";

/** @param {string} id @param {Record<string, unknown>} fields */
function contact(id, fields) {
  return { id, firstName: id, lastName: "", archived: false, createdAt: stamp, updatedAt: stamp, ...fields };
}

/** @param {string} id @param {string} name @param {string[]} contactIds */
function group(id, name, contactIds) {
  return { id, name, color: "teal", contactIds, createdAt: stamp, updatedAt: stamp };
}

/** @param {{ contacts: unknown[], groups?: unknown[], events?: unknown[] }} parts */
function databaseFile(parts) {
  return JSON.stringify({ version: 3, groups: [], events: [], distinctPersons: [], ...parts });
}

/** A button by its text, optionally inside the open dialog.
 * @param {import("./harness.mjs").App} app @param {string} text @param {{ inDialog?: boolean }} [options] */
async function button(app, text, options = {}) {
  const scope = options.inDialog ? '//*[@role="dialog" or @role="alertdialog"]' : "";
  return app.waitForXpath(`${scope}//button[normalize-space()=${JSON.stringify(text)}]`);
}

/** @param {import("./harness.mjs").App} app @param {string} text @param {{ inDialog?: boolean }} [options] */
async function clickButton(app, text, options) {
  await (await button(app, text, options)).click();
}

/** @param {import("./harness.mjs").App} app @param {string} label */
async function dialogInput(app, label) {
  return app.waitForXpath(`//*[@role="dialog" or @role="alertdialog"]//label[normalize-space()=${JSON.stringify(label)}]/following-sibling::input`);
}

/** The contact ids of the rows shown, in order.
 * @param {import("./harness.mjs").App} app */
async function rowIds(app) {
  return /** @type {string[]} */ (
    await app.script('return [...document.querySelectorAll("tr[data-contact-id]")].map((row) => row.dataset.contactId)')
  );
}

/** How many rows the table shows, rendered or not: it renders only those in
 * and near the view.
 * @param {import("./harness.mjs").App} app */
async function shownRows(app) {
  return /** @type {number} */ (await app.script('return Number(document.querySelector("table").getAttribute("aria-rowcount")) - 1'));
}

/** Waits until the table shows this many rows.
 * @param {import("./harness.mjs").App} app @param {number} count @param {string} message */
async function shownRowsBecome(app, count, message) {
  return waitUntil(async () => (await shownRows(app)) === count, { message });
}

/** Waits until the rows are the expected ones.
 * @param {import("./harness.mjs").App} app @param {(ids: string[]) => boolean} check @param {string} message */
async function rowsBecome(app, check, message) {
  return waitUntil(async () => {
    const ids = await rowIds(app);
    return check(ids) ? ids : null;
  }, { message });
}

/** @param {import("./harness.mjs").App} app */
async function subtitle(app) {
  return /** @type {string} */ (await app.script('return document.querySelector("h1").nextElementSibling.textContent'));
}

/** @param {import("./harness.mjs").App} app */
async function searchBox(app) {
  return app.findElement('[data-tour="search"] input');
}

/** @param {import("./harness.mjs").App} app @param {string} firstName */
async function rowBox(app, firstName) {
  return app.waitForXpath(`//tr[@data-contact-id]//input[normalize-space(@aria-label)=${JSON.stringify(`${firstName} auswählen`)}]`);
}

/** The saved database once it satisfies the check; the bulk actions of 450
 * contacts are given longer than the harness's default.
 * @param {import("./harness.mjs").App} app @param {(db: any) => boolean} check @param {string} message */
function savedDb(app, check, message) {
  return app.waitForSavedDatabase(check, message, { timeout: 90_000 });
}

/** @param {import("./harness.mjs").App} app */
async function waitForList(app) {
  await app.waitForElement('[data-tour="new-contact"]');
}

test("create, search, filter and sort the list", async () => {
  const app = await startApp({
    files: {
      "data.json": databaseFile({
        contacts: [
          contact("anna", { firstName: "Anna", lastName: "Berg", email: "zz@example.de" }),
          contact("ben", { firstName: "Ben", lastName: "Adler", email: "aa@example.de", archived: true }),
          contact("cem", { firstName: "Cem", lastName: "Yilmaz" }),
        ],
        groups: [group("g1", "Chor", ["anna", "ben"]), group("g2", "Verein", ["cem"])],
      }),
    },
  });
  try {
    await waitForList(app);
    assert.deepEqual(await rowIds(app), ["anna", "cem"]);
    assert.equal(await subtitle(app), "2 von 3 Kontakten");

    // Create with an e-mail and two groups, one of them new.
    await (await app.findElement('[data-tour="new-contact"]')).click();
    await (await dialogInput(app, "Vorname")).sendKeys("Nina");
    await (await dialogInput(app, "Nachname")).sendKeys("Neu");
    await (await dialogInput(app, "E-Mail")).sendKeys("nina@example.de");
    const groups = await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//input[@list="contact-form-groups"]');
    await groups.sendKeys("chor", Key.ENTER, "Lesekreis,");
    await clickButton(app, "Kontakt anlegen", { inDialog: true });
    await waitUntil(async () => (await app.requireDriver().findElements(By.css('[role="dialog"]'))).length === 0, {
      message: "the dialog to close",
    });
    const created = await savedDb(app, (db) => db.contacts.length === 4, "the new contact");
    const nina = created.contacts[3];
    assert.deepEqual([nina.firstName, nina.lastName, nina.email, nina.archived], ["Nina", "Neu", "nina@example.de", false]);
    assert.deepEqual(
      created.groups.map((/** @type {any} */ g) => [g.name, g.contactIds]),
      [["Chor", ["anna", "ben", nina.id]], ["Verein", ["cem"]], ["Lesekreis", [nina.id]]],
    );
    await rowsBecome(app, (ids) => ids.join() === ["anna", nina.id, "cem"].join(), "the new row in name order");

    // The search looks at group names too; Escape empties it.
    const search = await searchBox(app);
    await search.sendKeys("lesekr");
    await rowsBecome(app, (ids) => ids.join() === nina.id, "the search by group name");
    await search.sendKeys(Key.ESCAPE);
    await rowsBecome(app, (ids) => ids.length === 3, "all rows after Escape");

    // A group chip filters; archived members stay out even when shown.
    await clickButton(app, "Archivierte");
    await rowsBecome(app, (ids) => ids.length === 4, "the archived contact shown");
    await (await app.waitForXpath('//*[@data-tour="group-filter"]//button[starts-with(normalize-space(), "Chor")]')).click();
    await rowsBecome(app, (ids) => ids.join() === ["anna", nina.id].join(), "the members of Chor");
    assert.match(/** @type {string} */ (await app.script("return document.body.innerText")), /Archivierte sind nicht dabei/);
    await clickButton(app, "Filter zurücksetzen");
    await rowsBecome(app, (ids) => ids.length === 3, "the default filter");

    // Sorting by e-mail puts contacts without one last, in both directions.
    await clickButton(app, "E-Mail");
    await rowsBecome(app, (ids) => ids.join() === [nina.id, "anna", "cem"].join(), "e-mail ascending");
    await clickButton(app, "E-Mail");
    await rowsBecome(app, (ids) => ids.join() === ["anna", nina.id, "cem"].join(), "e-mail descending");
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("page by 200 and act on a selection: to a group, out of it, archive, delete and undo", async () => {
  const contacts = Array.from({ length: 450 }, (_, i) =>
    contact(`c${String(i).padStart(3, "0")}`, { firstName: `P${String(i).padStart(3, "0")}` }),
  );
  const app = await startApp({ files: { "data.json": databaseFile({ contacts, groups: [group("g1", "Chor", ["c001"])] }) } });
  try {
    await waitForList(app);
    assert.equal(await shownRows(app), 200);
    await clickButton(app, "Weitere 200 anzeigen");
    await shownRowsBecome(app, 400, "400 rows");
    await clickButton(app, "Weitere 50 anzeigen");
    await shownRowsBecome(app, 450, "all rows");
    // Back up, where the sticky page header does not cover the table's head.
    await app.script('document.querySelector("main").scrollTop = 0');
    await clickButton(app, "Name");
    await rowsBecome(app, (ids) => ids[0] === "c449", "descending");
    assert.equal(await shownRows(app), 200);
    await clickButton(app, "Name");

    // The header box takes the 200 shown rows only.
    await (await app.findElement('[data-tour="bulk-select"] input')).click();
    await app.waitForXpath('//span[normalize-space()="200 ausgewählt"]');
    await clickButton(app, "Auswahl aufheben");

    for (const name of ["P002", "P000", "P001"]) await (await rowBox(app, name)).click();
    await app.waitForXpath('//span[normalize-space()="3 ausgewählt"]');
    await clickButton(app, "Zu Gruppe");
    await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//h2[normalize-space()="3 Kontakte zu Gruppen hinzufügen"]');
    await (await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//button[@role="checkbox"][contains(., "Chor")]')).click();
    await (await dialogInput(app, "Neue Gruppe")).sendKeys("Team");
    await clickButton(app, "Hinzufügen", { inDialog: true });
    let db = await savedDb(app, (db) => db.groups.length === 2, "the new group");
    assert.deepEqual(
      db.groups.map((/** @type {any} */ g) => [g.name, g.contactIds]),
      [["Chor", ["c001", "c002", "c000"]], ["Team", ["c002", "c000", "c001"]]],
    );

    for (const name of ["P000", "P003"]) await (await rowBox(app, name)).click();
    await clickButton(app, "Aus Gruppe");
    await (await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//button[@role="checkbox"][contains(., "Team")]')).click();
    await clickButton(app, "Entfernen", { inDialog: true });
    db = await savedDb(app, (db) => db.groups[1].contactIds.length === 2, "c000 out of Team");
    assert.deepEqual(db.groups[1].contactIds, ["c002", "c001"]);

    for (const name of ["P004", "P005"]) await (await rowBox(app, name)).click();
    await clickButton(app, "Archivieren");
    await rowsBecome(app, (ids) => ids.includes("c006") && !ids.includes("c004") && !ids.includes("c005"), "the archived rows gone");
    db = await savedDb(app, (db) => db.contacts[4].archived && db.contacts[5].archived, "two archived");

    for (const name of ["P006", "P007", "P008"]) await (await rowBox(app, name)).click();
    await clickButton(app, "Löschen");
    await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//h2[normalize-space()="3 Kontakte löschen?"]');
    await clickButton(app, "Löschen", { inDialog: true });
    await rowsBecome(app, (ids) => ids.includes("c009") && !ids.includes("c006") && !ids.includes("c008"), "the deleted rows gone");
    await savedDb(app, (db) => db.contacts.length === 447, "three deleted");
    await (await app.waitForXpath('//*[@role="status"]//button[normalize-space()="Rückgängig"]')).click();
    await rowsBecome(app, (ids) => ids.includes("c006") && ids.includes("c007") && ids.includes("c008"), "the rows back");
    await savedDb(app, (db) => db.contacts.length === 450, "all back");
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("“Alle anzeigen” at 3,000 contacts: the last contact is reached, ticked and opened, and the way back lands at it again", async () => {
  const contacts = Array.from({ length: 3000 }, (_, i) => contact(`c${String(i).padStart(4, "0")}`, { firstName: `P${String(i).padStart(4, "0")}` }));
  const app = await startApp({ files: { "data.json": databaseFile({ contacts }) } });
  try {
    await waitForList(app);
    await clickButton(app, "Alle anzeigen");
    await shownRowsBecome(app, 3000, "all rows");
    assert.ok((await rowIds(app)).length < 100, "only the rows in and near the view are rendered");

    await app.script('const main = document.querySelector("main"); main.scrollTop = main.scrollHeight');
    await (await rowBox(app, "P2999")).click();
    await app.waitForXpath('//span[normalize-space()="1 ausgewählt"]');
    await (await app.waitForXpath('//tr[@data-contact-id="c2999"]//a')).click();
    const card = await app.waitForElement('[data-tour="contact-card"]');
    assert.equal(await (await card.findElement(By.css("h1"))).getText(), "P2999");

    await (await app.waitForXpath('//a[normalize-space()="Alle Kontakte"]')).click();
    await app.waitForXpath('//tr[@data-contact-id="c2999"]');
    assert.equal(await shownRows(app), 3000);
    assert.ok(!(await rowIds(app)).includes("c0000"), "the list is back at its end, not at its top");
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("edit, archive, write to and delete a contact on its page, then undo the delete", async () => {
  const app = await startApp({
    files: {
      "data.json": databaseFile({
        contacts: [
          contact("anna", { firstName: "Anna", lastName: "Berg", email: "anna@example.de", birthday: "1980-03-05" }),
          contact("ben", { firstName: "Ben", lastName: "Kurz" }),
        ],
        groups: [group("g1", "Chor", ["anna"])],
        events: [{ id: "e1", name: "Sommerfest", eventDate: "2025-07-05T10:00:00.000Z", attendees: [{ groupId: "g1" }], createdAt: stamp, updatedAt: stamp }],
      }),
    },
  });
  try {
    await waitForList(app);
    await (await searchBox(app)).sendKeys("anna");
    await rowsBecome(app, (ids) => ids.join() === "anna", "the search");
    await (await app.waitForXpath('//tr[@data-contact-id="anna"]//a')).click();
    const card = await app.waitForElement('[data-tour="contact-card"]');
    assert.equal(await (await card.findElement(By.css("h1"))).getText(), "Anna Berg");
    assert.match(await app.script("return document.body.innerText"), /5\. März 1980 \(\d+\)/);
    assert.match(await app.script("return document.body.innerText"), /Sommerfest/);

    await clickButton(app, "anna@example.de");
    await waitUntil(async () => (await app.openedUrls()).includes("mailto:anna@example.de"), { message: "the mail link" });

    await clickButton(app, "Bearbeiten");
    const email = await dialogInput(app, "E-Mail");
    await email.clear();
    await email.sendKeys("anna.berg@example.de");
    await (await dialogInput(app, "Firma")).sendKeys("Bäckerei");
    await clickButton(app, "Speichern", { inDialog: true });
    await app.waitForXpath('//button[normalize-space()="anna.berg@example.de"]');
    let db = await savedDb(app, (db) => db.contacts[0].company === "Bäckerei", "the edit");
    assert.equal(db.contacts[0].email, "anna.berg@example.de");
    assert.equal(db.contacts[0].birthday, "1980-03-05");
    assert.deepEqual(db.groups[0].contactIds, ["anna"]);

    await clickButton(app, "Archivieren");
    await app.waitForXpath('//*[@data-tour="contact-card"]//span[normalize-space()="archiviert"]');
    await savedDb(app, (db) => db.contacts[0].archived === true, "archived");
    await clickButton(app, "Wiederherstellen");
    await savedDb(app, (db) => db.contacts[0].archived === false, "restored");

    // Back to the list as it was left.
    await (await app.waitForXpath('//a[normalize-space()="Alle Kontakte"]')).click();
    await rowsBecome(app, (ids) => ids.join() === "anna", "the remembered search");
    assert.equal(await (await searchBox(app)).getAttribute("value"), "anna");

    await (await app.waitForXpath('//tr[@data-contact-id="anna"]//a')).click();
    await clickButton(app, "Löschen");
    await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//h2[normalize-space()="Kontakt wirklich löschen?"]');
    await clickButton(app, "Löschen", { inDialog: true });
    // The list opens with its defaults.
    await rowsBecome(app, (ids) => ids.join() === "ben", "the list without Anna");
    assert.equal(await (await searchBox(app)).getAttribute("value"), "");
    db = await savedDb(app, (db) => db.contacts.length === 1, "the delete");
    assert.deepEqual(db.groups[0].contactIds, []);
    await (await app.waitForXpath('//*[@role="status"]//button[normalize-space()="Rückgängig"]')).click();
    await rowsBecome(app, (ids) => ids.join() === "anna,ben", "Anna back");
    db = await savedDb(app, (db) => db.contacts.length === 2, "the undo");
    assert.deepEqual(db.groups[0].contactIds, ["anna"]);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});
