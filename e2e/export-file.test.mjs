// Files the user saves: the real save dialog with its question before it
// replaces a file, and a full backup export killed while it is written,
// which must leave the older backup at its place as it was.

import assert from "node:assert/strict";
import { watch } from "node:fs";
import { mkdtemp, readFile, readdir, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { startApp, waitUntil } from "./harness.mjs";

/** @param {number} count @param {number} noteLength */
function bookOf(count, noteLength) {
  const at = "2026-01-05T10:00:00.000Z";
  const contacts = Array.from({ length: count }, (_, i) => ({
    id: `c-${i}`,
    firstName: `Vorname${i}`,
    lastName: `Nachname${i}`,
    email: `person${i}@example.de`,
    notes: "Notiz ".repeat(noteLength / 6),
    archived: false,
    createdAt: at,
    updatedAt: at,
  }));
  return { version: 3, contacts, groups: [], events: [], distinctPersons: [] };
}

/** An XPath of a dialog that says `text`. @param {string} text */
const dialogSaying = (text) => `//*[@role="dialog" or @role="alertdialog"][contains(., ${JSON.stringify(text)})]`;

/** @param {import("./harness.mjs").App} app */
async function closeReport(app) {
  await (await app.waitForXpath(`${dialogSaying("")}//button[normalize-space()="OK"]`)).click();
  await waitUntil(() => app.script('return document.querySelector("[role=dialog], [role=alertdialog]") === null'), {
    message: "the report to close",
  });
}

test("the real save dialog asks before a name it completes replaces a file, and takes either answer", async () => {
  const folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-save-dialog-"));
  const existing = path.join(folder, "liste.csv");
  await writeFile(existing, "alt");
  const app = await startApp({ dialogAnswers: [{ dialog: "save", real: true }, { dialog: "save", real: true }] });
  try {
    const main = await app.windowId();
    // "liste" typed; the chosen filter's extension makes it the existing
    // "liste.csv", which the dialog itself did not ask about.
    const save = async (/** @type {string} */ answerKeys) => {
      const asked = app.invoke("plugin:dialog|save", {
        options: { defaultPath: path.join(folder, "neu.csv"), filters: [{ name: "CSV-Datei", extensions: ["csv"] }] },
      });
      const chooser = await app.waitForOtherWindow([main]);
      await app.pressKeys("ctrl+a l i s t e Return", { window: chooser });
      const question = await app.waitForOtherWindow([main, chooser]);
      await app.pressKeys(answerKeys, { window: question });
      return asked;
    };
    // Its default answer is "Abbrechen".
    assert.equal(await save("Return"), null);
    await assert.rejects(app.invoke("write_export", { path: existing, contents: "neu" }), /wurde nicht im Speichern-Dialog gewählt/);
    assert.equal(await save("Tab Return"), existing);
    assert.equal(await app.invoke("write_export", { path: existing, contents: "neu" }), null);
    assert.equal(await readFile(existing, "utf8"), "neu");
  } finally {
    await app.quit();
    await app.cleanUp();
    await rm(folder, { recursive: true, force: true });
  }
});

test("a full backup export killed while it is written leaves the older backup as it was, and that backup restores", async () => {
  const folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-killed-export-"));
  const target = path.join(folder, "pellavo-backup.pellavo");
  // Several pieces of the export's calls.
  const book = bookOf(2500, 1500);
  const app = await startApp({
    files: { "data.json": JSON.stringify(book) },
    dialogAnswers: [
      { dialog: "save", answer: target },
      { dialog: "save", answer: target },
    ],
  });
  /** @type {import("node:fs").FSWatcher | undefined} */
  let watcher;
  let again;
  try {
    await app.script("location.hash = '#/settings'");
    await app.clickWhenReady('//button[normalize-space()="Backup exportieren"]');
    await app.waitForXpath(dialogSaying("Backup gespeichert"), 120_000);
    await closeReport(app);
    const older = await readFile(target);

    // Killed as soon as the new export's file beside the target is made.
    let killedAt = "";
    watcher = watch(folder, (_event, name) => {
      if (killedAt || !name || name === "pellavo-backup.pellavo") return;
      killedAt = name;
      process.kill(app.pid, "SIGKILL");
    });
    await app.clickWhenReady('//button[normalize-space()="Backup exportieren"]');
    assert.ok(await app.waitForExit(120_000), "the program was killed during the export");
    watcher.close();
    await app.ended();
    assert.match(killedAt, /^\.pellavo-backup\.pellavo\.partial-[0-9a-f]{8}$/);
    assert.deepEqual(await readFile(target), older, "the older backup, byte for byte");
    assert.deepEqual((await readdir(folder)).sort(), [killedAt, "pellavo-backup.pellavo"].sort());

    again = await app.restart();
    await again.script("location.hash = '#/settings'");
    const input = await again.waitForElement('[data-tour="settings-backup"] input[type="file"]');
    await input.sendKeys(target);
    const report = await again.waitForXpath(dialogSaying("Backup eingespielt"), 120_000);
    // Its text as it stands, not as WebDriver sees it drawn: while the dialog
    // fades in, getText() gives nothing.
    assert.match((await report.getAttribute("textContent")) ?? "", new RegExp(`${book.contacts.length} Kontakte`));
  } finally {
    watcher?.close();
    await (again ?? app).quit();
    await app.cleanUp();
    await rm(folder, { recursive: true, force: true });
  }
});
