// List imports through the settings page of the real program: a CSV file
// and a workbook chosen together, read (the workbook reader loads on first
// use) and planned in the import's worker, and committed; the report shows
// and the contacts are saved. The same list a second time changes nothing.

import assert from "node:assert/strict";
import { mkdtemp, rm, truncate, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { By } from "selenium-webdriver";
import * as XLSX from "xlsx";
import { startApp, waitUntil } from "./harness.mjs";

const csvText = "Vorname;Nachname;E-Mail\nAnna;Lehmann;anna@example.org\nBernd;Kraus;bernd@example.org\n";

function workbookBytes() {
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet([["Vorname", "Nachname", "Telefon"], ["Clara", "Yilmaz", "030 1234"]]), "Chor");
  return XLSX.write(book, { type: "buffer", bookType: "xlsx" });
}

/** Opens the settings page and chooses the files (paths, one a line) in its
 * import card; gives the card's file input.
 * @param {import("./harness.mjs").App} app @param {string} files */
async function chooseOnSettingsPage(app, files) {
  await app.waitForElement("[data-tour=nav-settings]");
  await app.script("location.hash = '#/settings'");
  const input = await app.waitForElement('[data-tour="settings-csv"] input[type="file"]');
  await input.sendKeys(files);
  return input;
}

test("a CSV file and a workbook imported together through the settings page", async () => {
  const folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-import-"));
  const csvFile = path.join(folder, "kontakte.csv");
  const workbookFile = path.join(folder, "chor.xlsx");
  await writeFile(csvFile, csvText);
  await writeFile(workbookFile, workbookBytes());
  const app = await startApp();
  try {
    await chooseOnSettingsPage(app, `${csvFile}\n${workbookFile}`);

    const driver = app.requireDriver();
    const ok = await driver.wait(
      async () => (await driver.findElements(By.xpath('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="OK"]')))[0],
      30_000,
      "the import's report",
    );
    const report = /** @type {string} */ (await app.script("return document.querySelector('[role=dialog]').textContent"));
    assert.match(report, /3/);
    await ok.click();

    const db = await app.waitForSavedDatabase((db) => db.contacts.length === 3, "three contacts saved");
    const names = db.contacts.map((/** @type {{ firstName: string, lastName: string }} */ c) => `${c.firstName} ${c.lastName}`).sort();
    assert.deepEqual(names, ["Anna Lehmann", "Bernd Kraus", "Clara Yilmaz"]);
    const groups = db.groups.map((/** @type {{ name: string }} */ g) => g.name);
    assert.ok(groups.includes("Chor"), `the sheet's group among ${JSON.stringify(groups)}`);
  } finally {
    await app.quit();
    await app.cleanUp();
    await rm(folder, { recursive: true, force: true });
  }
});

/** Waits for the import's report and gives its title and paragraphs.
 * @param {import("./harness.mjs").App} app */
async function reportShown(app) {
  await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="OK"]', 60_000);
  return /** @type {{ title: string, lines: string[] }} */ (
    await app.script(`const dialog = document.querySelector("[role=dialog]");
      return { title: dialog.querySelector("h2").textContent, lines: [...dialog.querySelectorAll("p")].map((p) => p.textContent) };`)
  );
}

test("the same list imported twice: the second import finds the persons there already and records nothing", async () => {
  const folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-import-"));
  const csvFile = path.join(folder, "kontakte.csv");
  await writeFile(csvFile, csvText);
  const app = await startApp();
  try {
    const input = await chooseOnSettingsPage(app, csvFile);
    const first = await reportShown(app);
    assert.equal(first.lines[0], "2 Kontakte neu angelegt.");
    await app.clickWhenReady('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="OK"]');
    await app.waitForSavedDatabase((db) => db.contacts.length === 2, "the two contacts saved");
    await waitUntil(async () => String((await app.readDataFile("history.jsonl")) ?? "").split("\n").filter(Boolean).length === 1, {
      message: "the import's history entry",
    });

    await input.sendKeys(csvFile);
    const second = await reportShown(app);
    assert.equal(second.title, "Import abgeschlossen");
    assert.deepEqual(second.lines.slice(0, 2), ["0 Kontakte neu angelegt.", "2 schon vorhanden — nichts Neues."]);
    assert.ok(!second.lines.some((line) => line.includes("ergänzt")), JSON.stringify(second.lines));
    await app.clickWhenReady('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="OK"]');

    // The history holds every recorded change at once; the page shows them all.
    await app.script("location.hash = '#/history'");
    await app.waitForXpath('//main//*[normalize-space()="2 Kontakte importiert"]');
    const history = /** @type {string} */ (await app.script("return document.querySelector('main').textContent"));
    assert.equal(history.split("importiert").length - 1, 1, history);
    assert.ok(!history.includes("ergänzt"), history);
  } finally {
    await app.quit();
    await app.cleanUp();
    await rm(folder, { recursive: true, force: true });
  }
});

test("a member list with a title line above its header: the contact page shows the city of its postcode-and-city column", async () => {
  const folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-import-"));
  const listFile = path.join(folder, "mitglieder.csv");
  // As an office suite saves a sheet: the title line, a line of separators,
  // then the table, in Windows-1252.
  const text = [
    "Mitgliederliste Ortsverein Nord;;;;",
    ";;;;",
    "Vorname;Nachname;Straße;PLZ_Ort;Ortsverband",
    "Jana;Krüger;Elbchaussee 5;21999 Hamburg;12",
    "",
  ].join("\r\n");
  await writeFile(listFile, Buffer.from(text, "latin1"));
  const app = await startApp();
  try {
    await chooseOnSettingsPage(app, listFile);
    const report = await reportShown(app);
    assert.equal(report.lines[0], "1 Kontakt neu angelegt.");
    assert.ok(report.lines.some((line) => line.includes("Ort ← „PLZ_Ort“")), JSON.stringify(report.lines));
    await app.clickWhenReady('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="OK"]');
    const db = await app.waitForSavedDatabase((db) => db.contacts.length === 1, "the member saved");
    const [member] = db.contacts;
    assert.deepEqual([member.firstName, member.lastName, member.zip, member.city], ["Jana", "Krüger", "21999", "Hamburg"]);

    await app.script("location.hash = '#/contacts'");
    await app.clickWhenReady(`//tr[@data-contact-id=${JSON.stringify(member.id)}]//a`);
    await app.waitForXpath('//main//*[normalize-space()="21999 Hamburg"]');
    const page = /** @type {string} */ (await app.script("return document.querySelector('main').textContent"));
    assert.ok(!page.includes("21999 12"), page);
  } finally {
    await app.quit();
    await app.cleanUp();
    await rm(folder, { recursive: true, force: true });
  }
});

test("a list file above the size bound is refused in German by its size, and the list beside it is imported", async () => {
  const folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-import-"));
  const hugeFile = path.join(folder, "riesig.csv");
  const csvFile = path.join(folder, "kontakte.csv");
  // Sparse: 200 MB in size, no room on the disk.
  await writeFile(hugeFile, "Vorname;Nachname\n");
  await truncate(hugeFile, 200 * 1024 * 1024);
  await writeFile(csvFile, csvText);
  const app = await startApp();
  try {
    await chooseOnSettingsPage(app, `${hugeFile}\n${csvFile}`);
    await reportShown(app);
    const problems = /** @type {string[]} */ (
      await app.script('return [...document.querySelectorAll("[role=dialog] li")].map((item) => item.textContent)')
    );
    assert.deepEqual(problems, [
      "„riesig.csv“ konnte nicht gelesen werden: Die Datei ist mit 200 MB zu groß — eine Kontaktliste kann bis zu 100 MB groß sein. Ist es die richtige Datei?",
    ]);
    await app.clickWhenReady('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="OK"]');
    await app.waitForSavedDatabase((db) => db.contacts.length === 2, "the list beside it saved");
  } finally {
    await app.quit();
    await app.cleanUp();
    await rm(folder, { recursive: true, force: true });
  }
});
