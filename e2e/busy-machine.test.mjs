// The program keeps its promises on a machine whose every core is busy:
// while the undo toast counts down (a steady animation), a delete still
// reaches "data.json" and a close request still ends the program. The times
// are reported; the waits only need the outcome.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import os from "node:os";
import { test } from "node:test";
import { startApp } from "./harness.mjs";

const stamp = "2024-05-01T08:00:00.000Z";

/** @param {string} id */
function contact(id) {
  return { id, firstName: id, lastName: "", archived: false, createdAt: stamp, updatedAt: stamp };
}

/** One busy loop per core, ended with the test. */
function busyCores() {
  const loops = Array.from({ length: os.availableParallelism() }, () =>
    spawn("/bin/sh", ["-c", "while :; do :; done"], { stdio: "ignore" }),
  );
  const end = () => loops.forEach((loop) => loop.kill("SIGKILL"));
  process.once("exit", end);
  return end;
}

/** Deletes a contact on its page and waits for the undo offer; the time
 * of the confirming click.
 * @param {import("./harness.mjs").App} app @param {string} id */
async function deleteContact(app, id) {
  await app.clickWhenReady(`//tr[@data-contact-id=${JSON.stringify(id)}]//a`);
  await app.clickWhenReady('//button[normalize-space()="Löschen"]');
  const confirm = await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="Löschen"]');
  const clicked = Date.now();
  await confirm.click();
  await app.waitForXpath('//*[@role="status"]//button[normalize-space()="Rückgängig"]', 90_000);
  return clicked;
}

test("with every core busy and the undo toast running, a delete is saved and a close request ends the program", async (t) => {
  const ids = ["anna", "ben", "cleo"];
  const database = { version: 3, contacts: ids.map(contact), groups: [], events: [], distinctPersons: [] };
  const app = await startApp({ files: { "data.json": JSON.stringify(database) } });
  const endBusy = busyCores();
  try {
    await app.waitForXpath('//tr[@data-contact-id="cleo"]', 90_000);

    const deleted = await deleteContact(app, "anna");
    /** @param {{ contacts: { id: string }[] }} db */
    const withoutAnna = (db) => !db.contacts.some((c) => c.id === "anna");
    await app.waitForSavedDatabase(withoutAnna, "the delete", { timeout: 60_000 });
    t.diagnostic(`delete on disk ${Date.now() - deleted} ms after the click`);

    await deleteContact(app, "ben");
    const requested = Date.now();
    await app.requestClose();
    assert.equal(await app.waitForExit(60_000), true, "the program ends");
    t.diagnostic(`program ended ${Date.now() - requested} ms after the close request`);
    await app.ended();
    const saved = await app.savedDatabase();
    assert.deepEqual(saved.contacts.map((/** @type {{ id: string }} */ c) => c.id), ["cleo"]);
  } finally {
    endBusy();
    await app.quit();
    await app.cleanUp();
  }
});
