// The data files in the real program: what the page saves through the host
// is on disk byte for byte, survives a restart, recovers from the previous
// copy, and the start writes and thins the daily backups.

import assert from "node:assert/strict";
import { existsSync, readdirSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { startApp, waitUntil } from "./harness.mjs";

const stamp = "2024-05-01T10:00:00.000Z";

/**
 * A contact as the repair writes it back: its keys in the stored order, so
 * that a clean file stays byte for byte what it was.
 * @param {string} id @param {string} firstName @param {string} lastName
 * @param {Record<string, unknown>} [fields] optional fields, in the stored order
 */
function contact(id, firstName, lastName, fields = {}) {
  return { id, firstName, lastName, ...fields, archived: false, createdAt: stamp, updatedAt: stamp };
}

/** @param {unknown[]} contacts */
function database(contacts) {
  return { version: 3, contacts, groups: [], events: [], distinctPersons: [] };
}

// A 2 × 2 JPEG, so the page can show it.
const photoBase64 =
  "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDABALDA4MChAODQ4SERATGCgaGBYWGDEjJR0oOjM9PDkzODdASFxOQERXRTc4UG1RV19iZ2hnPk1xeXBkeFxlZ2P/2wBDARESEhgVGC8aGi9jQjhCY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2P/wAARCAACAAIDASIAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAT/xAAUEAEAAAAAAAAAAAAAAAAAAAAA/8QAFAEBAAAAAAAAAAAAAAAAAAAABf/EABQRAQAAAAAAAAAAAAAAAAAAAAD/2gAMAwEAAhEDEQA/AIADg9//2Q==";

/**
 * The contacts the list shows, as [id, shown name], sorted by id, once
 * `count` rows are there.
 * @param {import("./harness.mjs").App} app @param {number} count
 * @returns {Promise<[string, string][]>}
 */
async function shownContacts(app, count) {
  const rows = await waitUntil(
    async () => {
      const found = /** @type {[string, string][]} */ (
        await app.script(`return [...document.querySelectorAll("tr[data-contact-id]")]
          .map((row) => [row.dataset.contactId, row.querySelector("a").title]);`)
      );
      return found.length === count ? found : undefined;
    },
    { message: `${count} contact rows` },
  );
  return /** @type {[string, string][]} */ (rows).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
}

/** @param {import("./harness.mjs").App} app @param {string} text */
async function pageShows(app, text) {
  return /** @type {Promise<boolean>} */ (app.script("return document.body.innerText.includes(arguments[0])", text));
}

/** Waits until the day's backup, which the start writes once the list is
 * drawn, stands in place.
 * @param {import("./harness.mjs").App} app */
async function daysBackupWritten(app) {
  const backups = path.join(app.dataDir, "backups");
  await waitUntil(
    () => readdirSync(backups).some((name) => /^auto-\d{4}-\d\d-\d\d\.json$/.test(name)) && !existsSync(path.join(backups, "tagesbackup.tmp")),
    { message: "the day's backup" },
  );
}

/** @param {import("./harness.mjs").App} app */
function leftoverTempFiles(app) {
  return readdirSync(app.dataDir, { recursive: true, encoding: "utf8" }).filter((name) => name.endsWith(".tmp"));
}

/** @param {import("./harness.mjs").App} app @param {string} relative */
async function dataFile(app, relative) {
  const bytes = await app.readDataFile(relative);
  assert.ok(bytes, `${relative} exists`);
  return bytes;
}

test("an older file is migrated and saved, and the saved file survives a restart byte for byte", async () => {
  const notes = 'Zeile 1\n\tZeile "2" mit \\ und \u2028 und \u0001';
  const legacy = {
    version: 2,
    contacts: [
      { ...contact("c-juergen", "Jürgen", "Groß", { email: "juergen@example.de", notes }), tags: ["Chor"] },
      {
        ...contact("c-zoe", "Zoë", "Ångström 😀", { avatarDataUrl: `data:image/jpeg;base64,${photoBase64}` }),
        tags: ["Chor", "Nachbarn"],
      },
      contact("c-ada", "Ada", "Lovelace"),
    ],
    groups: [],
    events: [],
  };
  // Indented and with a line break at the end, as no save of the program
  // writes it.
  const legacyText = `${JSON.stringify(legacy, null, 2)}\n`;
  const app = await startApp({ files: { "data.json": legacyText } });
  /** @type {import("./harness.mjs").App | undefined} */
  let again;
  try {
    const shown = await shownContacts(app, 3);
    assert.deepEqual(shown, [
      ["c-ada", "Ada Lovelace"],
      ["c-juergen", "Jürgen Groß"],
      ["c-zoe", "Zoë Ångström 😀"],
    ]);
    await waitUntil(() => pageShows(app, "Aus deinen 2 Schlagworten sind Gruppen geworden"), { message: "the notice" });

    const saved = await dataFile(app, "data.json");
    const text = saved.toString("utf8");
    const db = JSON.parse(text);
    // One compact line in UTF-8: only quotes, backslashes and control
    // characters escaped.
    assert.equal(text, JSON.stringify(db));
    assert.ok(text.includes("Ångström 😀") && text.includes("\u2028") && text.includes("\\u0001"));
    assert.equal(db.version, 3);
    const byId = new Map(db.contacts.map((/** @type {any} */ c) => [c.id, c]));
    assert.equal(byId.get("c-juergen").notes, notes);
    assert.deepEqual(
      db.groups.map((/** @type {any} */ g) => [g.name, g.contactIds]),
      [["Chor", ["c-juergen", "c-zoe"]], ["Nachbarn", ["c-zoe"]]],
    );
    for (const c of db.contacts) assert.ok(!("tags" in c) && !("avatarDataUrl" in c), c.id);
    const photoFile = byId.get("c-zoe").avatarFile;
    assert.match(photoFile, /^c-zoe-[0-9a-z]{8}\.jpg$/);
    assert.deepEqual(await dataFile(app, `avatars/${photoFile}`), Buffer.from(photoBase64, "base64"));
    assert.deepEqual(await dataFile(app, "data.json.bak"), Buffer.from(legacyText));
    assert.deepEqual(await dataFile(app, "backups/vor-der-gruppen-umstellung.json"), Buffer.from(legacyText));
    await daysBackupWritten(app);
    assert.deepEqual(leftoverTempFiles(app), []);
    await app.quit();

    again = await app.restart();
    assert.deepEqual(await shownContacts(again, 3), shown);
    assert.deepEqual(await dataFile(again, "data.json"), saved);
    assert.deepEqual(await dataFile(again, "backups/vor-der-gruppen-umstellung.json"), Buffer.from(legacyText));
    // A notice comes into its live region a frame after the region.
    await again.framesDrawn(2);
    assert.equal(await pageShows(again, "Schlagwort"), false);
    // The photo file's bytes reach the page and decode.
    const shownPhoto = again;
    const width = await waitUntil(
      () =>
        shownPhoto.script(`const img = document.querySelector('tr[data-contact-id="c-zoe"] img');
          return img && img.complete ? img.naturalWidth : 0;`),
      { message: "the photo in the list" },
    );
    assert.equal(width, 2);
  } finally {
    await app.quit();
    await again?.quit();
    await app.cleanUp();
  }
});

test("a broken data.json beside a good copy: the copy loads, the notice shows, and data.json is good again", async () => {
  const good = database([
    contact("c-berta", "Berta", "Brandt", { company: "Café am Eck" }),
    contact("c-carl", "Carl", "Dörr"),
  ]);
  const goodText = JSON.stringify(good);
  // Cut off, as a write that never finished would leave it.
  const broken = goodText.slice(0, 60);
  const app = await startApp({ files: { "data.json": broken, "data.json.bak": goodText } });
  /** @type {import("./harness.mjs").App | undefined} */
  let again;
  try {
    assert.deepEqual(await shownContacts(app, 2), [
      ["c-berta", "Berta Brandt"],
      ["c-carl", "Carl Dörr"],
    ]);
    // The notice comes into its live region a frame after the region.
    await waitUntil(
      () => pageShows(app, "Die Datendatei war beschädigt. Deine Daten wurden automatisch aus der Sicherung wiederhergestellt (data.json.bak)."),
      { message: "the notice" },
    );
    assert.deepEqual(await dataFile(app, "data.json"), Buffer.from(goodText));
    assert.deepEqual(await dataFile(app, "data.json.bak"), Buffer.from(broken));
    await daysBackupWritten(app);
    assert.deepEqual(leftoverTempFiles(app), []);
    await app.quit();

    // The next start reads data.json itself.
    again = await app.restart();
    assert.equal((await shownContacts(again, 2)).length, 2);
    await again.framesDrawn(2);
    assert.equal(await pageShows(again, "Die Datendatei war beschädigt."), false);
    assert.deepEqual(await dataFile(again, "data.json"), Buffer.from(goodText));
  } finally {
    await app.quit();
    await again?.quit();
    await app.cleanUp();
  }
});

test("the start writes the day's backup, indented, and thins the older ones", async () => {
  const kept = ["auto-2020-01-20.json", "auto-2025-02-30.json", "auto-notes.json", "vor-der-gruppen-umstellung.json"];
  /** @type {Record<string, string>} */
  const files = { "data.json": JSON.stringify(database([contact("c-ida", "Ida", "Ernst")])) };
  // 2020-01-05 shares its month with 2020-01-20, the newer one, and goes.
  for (const name of [...kept, "auto-2020-01-05.json"]) files[`backups/${name}`] = "{}";
  const app = await startApp({ files });
  try {
    await shownContacts(app, 1);
    const localDate = "const d = new Date(); return [d.getFullYear(), d.getMonth() + 1, d.getDate()].map((n) => String(n).padStart(2, '0')).join('-');";
    const days = [/** @type {string} */ (await app.script(localDate))];
    const backups = path.join(app.dataDir, "backups");
    await waitUntil(() => !existsSync(path.join(backups, "auto-2020-01-05.json")), { message: "the thinning" });
    days.push(/** @type {string} */ (await app.script(localDate)));

    const written = readdirSync(backups).filter((name) => !kept.includes(name));
    assert.equal(written.length, 1, `one new file in backups: ${written.join(", ")}`);
    assert.ok(days.map((day) => `auto-${day}.json`).includes(written[0]), written[0]);
    const loaded = JSON.parse((await dataFile(app, "data.json")).toString("utf8"));
    assert.equal((await dataFile(app, `backups/${written[0]}`)).toString("utf8"), JSON.stringify(loaded, null, 2));
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("the database the start handed over goes with the first page: a reload reads the file as it is now", async () => {
  const app = await startApp({ files: { "data.json": JSON.stringify(database([contact("c1", "Anna", "Alt")])) } });
  try {
    assert.deepEqual(await shownContacts(app, 1), [["c1", "Anna Alt"]]);
    await daysBackupWritten(app);
    const now = JSON.stringify(database([contact("c2", "Berta", "Neu"), contact("c3", "Carl", "Neu")]));
    await app.invoke("plugin:fs|write_text_file", { path: "data.json" }, new TextEncoder().encode(now));
    await app.requireDriver().navigate().refresh();
    await app.waitForElement("tr[data-contact-id]");
    assert.deepEqual(await shownContacts(app, 2), [["c2", "Berta Neu"], ["c3", "Carl Neu"]]);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("a reload 30 ms after a change keeps the change, every time", async () => {
  const contacts = [contact("c1", "Anna", "Bleibt"), contact("c2", "Bert", "Geht"), contact("c3", "Cora", "Geht")];
  const app = await startApp({ files: { "data.json": JSON.stringify(database(contacts)) } });
  try {
    await shownContacts(app, 3);
    for (const [id, left] of /** @type {const} */ ([["c2", 2], ["c3", 1]])) {
      await app.clickWhenReady(`//tr[@data-contact-id="${id}"]//a`);
      await app.clickWhenReady('//button[normalize-space()="Löschen"]');
      const confirm = await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="Löschen"]');
      // The reload comes 30 ms after the click, long before the 400 ms after
      // which the save would have been written.
      await app.script(`window.__beforeReload = true;
        arguments[0].addEventListener("click", () => setTimeout(() => location.reload(), 30));`, confirm);
      await confirm.click();
      await waitUntil(() => app.script("return window.__beforeReload === undefined && document.readyState === 'complete'"), {
        message: "the reloaded page",
      });
      assert.equal((await shownContacts(app, left)).length, left);
      const saved = await app.savedDatabase();
      assert.equal(saved.contacts.some((/** @type {{ id: string }} */ c) => c.id === id), false, `${id} is deleted on disk`);
    }
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});
