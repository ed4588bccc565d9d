import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { mkdir, rm, rmdir } from "node:fs/promises";
import path from "node:path";
import { test } from "node:test";
import { startApp, waitUntil } from "./harness.mjs";

const loadFailed = "Fehler beim Laden der Daten";
const recovered =
  "Die Datendatei war beschädigt. Deine Daten wurden automatisch aus der Sicherung wiederhergestellt (data.json.bak).";
const saveFailed = "Änderungen konnten nicht gespeichert werden (";

const goodDatabase = JSON.stringify({
  version: 3,
  contacts: [
    {
      id: "c-anna",
      firstName: "Anna",
      lastName: "Berg",
      archived: false,
      createdAt: "2024-05-01T08:00:00.000Z",
      updatedAt: "2024-05-01T08:00:00.000Z",
    },
  ],
  groups: [],
  events: [],
  distinctPersons: [],
});

/** @param {import("./harness.mjs").App} app */
async function pageText(app) {
  return /** @type {string} */ (await app.script("return document.body.innerText"));
}

/** @param {import("./harness.mjs").App} app @param {string} text */
async function waitForText(app, text) {
  await waitUntil(async () => (await pageText(app)).includes(text), { message: `the text ${JSON.stringify(text)}` });
}

/** Waits until the layout shows, that is until the database has loaded.
 * @param {import("./harness.mjs").App} app */
async function waitForLayout(app) {
  await app.waitForElement('[data-tour="nav-contacts"]');
}

/** Creates a contact through the contact list's dialog; resolves as soon as
 * the form has been submitted, well before the 400 ms autosave.
 * @param {import("./harness.mjs").App} app @param {string} firstName */
async function createContact(app, firstName) {
  await app.waitForElement('[data-tour="new-contact"]');
  await app.script('document.querySelector("[data-tour=new-contact]").click()');
  await app.waitForElement('[role="dialog"] label');
  // Typed the way React notices, without waiting for the dialog's entry animation.
  await app.script(
    `const label = [...document.querySelectorAll("[role=dialog] label")].find((l) => l.textContent === "Vorname");
     const input = label.control;
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, arguments[0]);
     input.dispatchEvent(new Event("input", { bubbles: true }));`,
    firstName,
  );
  await app.script('document.querySelector("[role=dialog] button[type=submit]").click()');
}

/** @param {import("./harness.mjs").App} app */
async function savedFirstNames(app) {
  const db = /** @type {{ contacts: { firstName: string }[] } | null} */ (await app.savedDatabase());
  return db === null ? [] : db.contacts.map((contact) => contact.firstName);
}

/** @param {import("./harness.mjs").App} app */
async function closeQuestions(app) {
  return (await app.dialogLog()).filter((entry) => entry.dialog === "message");
}

/** A folder where the save's temporary file goes makes every save fail,
 * also for a user whose permissions the data folder cannot stop.
 * @param {import("./harness.mjs").App} app */
function blockedSave(app) {
  const blocker = path.join(app.dataDir, "data.json.tmp");
  const block = async () => {
    // A first start saves its new book once it shows; that save goes first.
    await waitUntil(() => existsSync(path.join(app.dataDir, "data.json")) && !existsSync(blocker), { message: "the first save" });
    await mkdir(blocker);
  };
  return { block, unblock: () => rmdir(blocker) };
}

test("a broken data.json without any copy shows the load-error screen, and a close request ends at once", async () => {
  const app = await startApp({ files: { "data.json": "{kaputt" } });
  try {
    await waitForText(app, loadFailed);
    assert.equal(await app.script('return document.querySelector("[data-tour=nav-contacts]") === null'), true);
    await app.requestClose();
    assert.equal(await app.waitForExit(), true);
    assert.deepEqual(await closeQuestions(app), []);
  } finally {
    await app.ended();
    await app.cleanUp();
  }
});

test("a broken data.json beside a good copy shows the recovery notice over the recovered data", async () => {
  const app = await startApp({ files: { "data.json": "{kaputt", "data.json.bak": goodDatabase } });
  try {
    await waitForText(app, recovered);
    await waitForText(app, "Anna Berg");
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("a book that needs a repair shows while no save can be written, with the save banner, and data.json stays until a save succeeds", async () => {
  const needsRepair = goodDatabase.replace('"archived":false', '"archived":"ja"');
  assert.notEqual(needsRepair, goodDatabase);
  // A folder where the save's temporary file goes: every save fails.
  const app = await startApp({ files: { "data.json": needsRepair, "data.json.tmp/blocker": "" } });
  try {
    await waitForText(app, "Anna Berg");
    await waitForText(app, "Beim Einlesen wurden Unstimmigkeiten korrigiert: 1 Datensatz repariert.");
    await waitForText(app, saveFailed);
    assert.equal((await app.readDataFile("data.json"))?.toString("utf8"), needsRepair);

    await rm(path.join(app.dataDir, "data.json.tmp"), { recursive: true });
    await waitUntil(async () => !(await pageText(app)).includes(saveFailed), { message: "the banner to go after a retry" });
    assert.equal((await app.savedDatabase()).contacts[0].archived, false);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("a change made just before the close request is saved before the window goes", async () => {
  const app = await startApp();
  try {
    await waitForLayout(app);
    await app.windowId();
    await createContact(app, "Zoe");
    await app.requestClose();
    assert.equal(await app.waitForExit(), true);
    assert.deepEqual(await savedFirstNames(app), ["Zoe"]);
    assert.deepEqual(await closeQuestions(app), []);
  } finally {
    await app.ended();
    await app.cleanUp();
  }
});

test("the save-error banner stays while saving fails, the close question keeps the window, and both go once a save succeeds", async () => {
  // More answers than questions: a question that found none would close.
  const back = { dialog: "message", answer: "Zurück zur App" };
  const app = await startApp({ dialogAnswers: [back, back, back, back] });
  const save = blockedSave(app);
  try {
    await waitForLayout(app);
    await save.block();
    await createContact(app, "Zoe");
    await waitForText(app, saveFailed);
    assert.match(await pageText(app), /data\.json\.tmp/);

    await app.requestClose();
    const question = await waitUntil(async () => (await closeQuestions(app))[0], { message: "the close question" });
    assert.equal(question.args.title, "Ungespeicherte Änderungen");
    assert.equal(question.args.kind, "warning");
    assert.deepEqual(question.args.buttons, { OkCancelCustom: ["Trotzdem schließen", "Zurück zur App"] });
    // The page takes a new close request only once it has handled the one
    // before to its end (it drops those that come meanwhile): a second
    // question shows that the answer kept the window, which closing would
    // have destroyed first.
    await waitUntil(
      async () => {
        if ((await closeQuestions(app)).length >= 2) return true;
        await app.requestClose();
        return false;
      },
      // Apart enough that a request is seen asking before the next is sent.
      { message: "a second close question", interval: 1000 },
    );
    assert.match(await pageText(app), new RegExp(saveFailed.replace(/[()]/g, "\\$&")));

    await save.unblock();
    await waitUntil(async () => !(await pageText(app)).includes(saveFailed), { message: "the banner to go" });
    assert.deepEqual(await savedFirstNames(app), ["Zoe"]);

    const asked = (await closeQuestions(app)).length;
    await app.requestClose();
    assert.equal(await app.waitForExit(), true);
    assert.equal((await closeQuestions(app)).length, asked);
  } finally {
    await app.ended();
    await app.cleanUp();
  }
});

test("“Trotzdem schließen” closes the window although the last save failed", async () => {
  const app = await startApp({ dialogAnswers: [{ dialog: "message", answer: "Trotzdem schließen" }] });
  const save = blockedSave(app);
  try {
    await waitForLayout(app);
    await save.block();
    await createContact(app, "Zoe");
    await waitForText(app, saveFailed);
    await app.requestClose();
    assert.equal(await app.waitForExit(), true);
    assert.equal((await closeQuestions(app)).length, 1);
    assert.deepEqual(await savedFirstNames(app), []);
  } finally {
    await app.ended();
    await app.cleanUp();
  }
});
