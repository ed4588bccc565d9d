// The contacts table as the desktop's accessibility interface reports it to
// a screen reader: its name, its true number of rows, each rendered row's
// place among them wherever the list is scrolled, and the sort of its
// columns. The program gets an accessibility bus of its own for this.

import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { databaseText, numberedContacts, startApp, waitUntil } from "./harness.mjs";

const run = promisify(execFile);
const reader = path.join(path.dirname(fileURLToPath(import.meta.url)), "tools", "read_table.py");
const contacts = numberedContacts(5000);


/** @typedef {{ found: boolean, name: string, rowcount: string, headers: { text: string, sort: string | null }[], rows: { rowindex: string, text: string }[] }} TableReading */

/** @param {import("./harness.mjs").App} app @returns {Promise<TableReading>} */
async function readTable(app) {
  // The system's own Python, which has the accessibility bindings.
  const { stdout } = await run("/usr/bin/python3", [reader, "Kontakte", "30"], { env: app.environment(), timeout: 120_000 });
  return JSON.parse(stdout);
}

test("the contacts table reports its name, its true size, each row's place and its sort through the accessibility interface", async () => {
  const app = await startApp({
    accessibility: true,
    files: { "data.json": databaseText(contacts) },
  });
  try {
    await app.waitForXpath('//a[@href="#/contacts/c0000"]');
    await app.script('document.querySelector("main").scrollTop = 185 * 53');
    await app.waitForXpath('//a[@href="#/contacts/c0189"]');

    const table = /** @type {TableReading} */ (await waitUntil(
      async () => {
        const reading = await readTable(app);
        return reading.found && reading.rows.some((row) => row.text === "Person 0189") ? reading : null;
      },
      { message: "the table through the accessibility interface, scrolled to row 190" },
    ));
    assert.equal(table.name, "Kontakte");
    // 200 of 5,000 shown, and the header row.
    assert.equal(table.rowcount, "201");
    const byText = new Map(table.rows.map((row) => [row.text, Number(row.rowindex)]));
    assert.equal(byText.get("Person 0189"), 191);
    for (const row of table.rows.slice(1)) {
      const number = Number(/Person (\d{4})/.exec(row.text)?.[1]);
      assert.equal(Number(row.rowindex), number + 2, `${row.text} read as row ${row.rowindex}`);
    }
    assert.ok(table.rows.length < 80, `only the rows near the view are rendered: ${table.rows.length}`);
    const sortOf = (/** @type {TableReading} */ reading, /** @type {string} */ header) =>
      reading.headers.find((cell) => cell.text.toUpperCase() === header.toUpperCase())?.sort ?? null;
    assert.equal(sortOf(table, "Name"), "ascending");
    assert.notEqual(sortOf(table, "E-Mail"), "ascending");

    await app.script('document.querySelector("main").scrollTop = 0');
    await app.clickWhenReady('//th//button[normalize-space()="Name"]');
    const sorted = /** @type {TableReading} */ (await waitUntil(
      async () => {
        const reading = await readTable(app);
        return sortOf(reading, "Name") === "descending" ? reading : null;
      },
      { message: "the descending sort read from the header" },
    ));
    assert.equal(sorted.rowcount, "201");
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});
