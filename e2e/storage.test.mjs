// The data files in the real program: what the page saves through the host
// is on disk byte for byte, survives a restart, recovers from the previous
// copy, and the start writes and thins the daily backups.

import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { rm, writeFile } from "node:fs/promises";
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

/** The width of the contact's photo in the list, once it has loaded.
 * @param {import("./harness.mjs").App} app @param {string} contactId */
async function shownPhotoWidth(app, contactId) {
  return waitUntil(
    () =>
      app.script(
        `const img = document.querySelector('tr[data-contact-id="' + arguments[0] + '"] img');
        return img && img.complete ? img.naturalWidth : 0;`,
        contactId,
      ),
    { message: `the photo of ${contactId} in the list` },
  );
}

/** Waits until the start's save of what loading migrated or recovered has
 * replaced the given "data.json"; the autosave writes it after the start.
 * @param {import("./harness.mjs").App} app @param {string} given */
async function startSaved(app, given) {
  await waitUntil(async () => {
    const now = await app.readDataFile("data.json");
    return now !== null && !now.equals(Buffer.from(given)) && !existsSync(path.join(app.dataDir, "data.json.tmp"));
  }, { message: "the start's save" });
}

/** @param {import("./harness.mjs").App} app */
function tempFiles(app) {
  return readdirSync(app.dataDir, { recursive: true, encoding: "utf8" }).filter((name) => name.endsWith(".tmp"));
}

/** Waits until no temporary file is left: the start's later writes (the
 * names of the backups' photos) come and go through one of their own.
 * @param {import("./harness.mjs").App} app */
async function noTempFilesLeft(app) {
  await waitUntil(() => tempFiles(app).length === 0, { message: `no temporary file left (${tempFiles(app).join(", ")})` });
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
    await startSaved(app, legacyText);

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
    await noTempFilesLeft(app);
    await app.quit();

    again = await app.restart();
    assert.deepEqual(await shownContacts(again, 3), shown);
    assert.deepEqual(await dataFile(again, "data.json"), saved);
    assert.deepEqual(await dataFile(again, "backups/vor-der-gruppen-umstellung.json"), Buffer.from(legacyText));
    // A notice comes into its live region a frame after the region.
    await again.framesDrawn(2);
    assert.equal(await pageShows(again, "Schlagwort"), false);
    // The photo file's bytes reach the page and decode.
    assert.equal(await shownPhotoWidth(again, "c-zoe"), 2);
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
    await startSaved(app, broken);
    assert.deepEqual(await dataFile(app, "data.json"), Buffer.from(goodText));
    assert.deepEqual(await dataFile(app, "data.json.bak"), Buffer.from(broken));
    await daysBackupWritten(app);
    await noTempFilesLeft(app);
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

test("every way of leaving the page 30 ms after a change keeps the change", async () => {
  const ways = [
    ["c2", "location.reload()"],
    ["c3", 'location.href = location.origin + "/index.html?x=1"'],
    ["c4", 'location.assign(location.origin + "/index.html")'],
    ["c5", 'location.replace(location.origin + "/index.html?y=2")'],
  ];
  const contacts = [contact("c1", "Anna", "Bleibt"), ...ways.map(([id]) => contact(id, "Bert", "Geht"))];
  const app = await startApp({ files: { "data.json": JSON.stringify(database(contacts)) } });
  try {
    await shownContacts(app, contacts.length);
    let left = contacts.length;
    for (const [id, leave] of ways) {
      await app.clickWhenReady(`//tr[@data-contact-id="${id}"]//a`);
      await app.clickWhenReady('//button[normalize-space()="Löschen"]');
      const confirm = await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="Löschen"]');
      // The page is left 30 ms after the click, long before the 400 ms
      // after which the save would have been written.
      await app.script(`window.__beforeLeaving = true;
        arguments[0].addEventListener("click", () => setTimeout(() => { ${leave}; }, 30));`, confirm);
      await confirm.click();
      await waitUntil(() => app.script("return window.__beforeLeaving === undefined && document.readyState === 'complete'"), {
        message: `the page after ${leave}`,
      });
      left -= 1;
      assert.equal((await shownContacts(app, left)).length, left, leave);
      const saved = await app.savedDatabase();
      assert.equal(saved.contacts.some((/** @type {{ id: string }} */ c) => c.id === id), false, `${id} is deleted on disk after ${leave}`);
    }
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("a contact with a photo deleted, the history cleared and the program started again comes back from yesterday's backup with its photo", async () => {
  const photo = "c-frida-m0000000.jpg";
  const book = database([contact("c-frida", "Frida", "Foto", { avatarFile: photo }), contact("c-ida", "Ida", "Ernst")]);
  const dayBefore = new Date();
  dayBefore.setDate(dayBefore.getDate() - 1);
  const yesterday = [dayBefore.getFullYear(), dayBefore.getMonth() + 1, dayBefore.getDate()].map((n) => String(n).padStart(2, "0")).join("-");
  const app = await startApp({
    files: {
      "data.json": JSON.stringify(book),
      [`backups/auto-${yesterday}.json`]: JSON.stringify(book, null, 2),
      [`avatars/${photo}`]: Buffer.from(photoBase64, "base64"),
    },
  });
  /** @type {import("./harness.mjs").App | undefined} */
  let again;
  try {
    await shownContacts(app, 2);
    await app.clickWhenReady('//tr[@data-contact-id="c-frida"]//a');
    await app.clickWhenReady('//button[normalize-space()="Löschen"]');
    await app.clickWhenReady('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="Löschen"]');
    await app.waitForSavedDatabase((db) => db.contacts.length === 1, "the delete on disk");
    await app.script("location.hash = '#/history'");
    await app.clickWhenReady('//main//button[normalize-space()="Verlauf löschen"]');
    await app.clickWhenReady('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="Verlauf löschen"]');
    await waitUntil(() => !existsSync(path.join(app.dataDir, "history.jsonl")), { message: "the cleared history" });
    await app.quit();
    // As if the next start came long after: a clean-up found the photo
    // unnamed 40 days ago, past the 30 days after which a file that nothing
    // names goes, and a stray file with it, whose end shows that this
    // start's clean-up has been through the folder.
    const longAgo = new Date(Date.now() - 40 * 86_400_000).toISOString();
    await writeFile(path.join(app.dataDir, "avatars", "stray.jpg"), "x");
    const dates = { version: 1, photos: [photo, "stray.jpg"].map((file) => ({ file, since: longAgo })) };
    await writeFile(path.join(app.dataDir, "unnamed-photos.json"), JSON.stringify(dates));

    again = await app.restart();
    const started = again;
    await shownContacts(started, 1);
    await waitUntil(() => !existsSync(path.join(started.dataDir, "avatars", "stray.jpg")), { message: "the photo clean-up" });
    assert.ok(existsSync(path.join(started.dataDir, "avatars", photo)), "the photo yesterday's backup names");

    await started.script("location.hash = '#/settings'");
    await started.clickWhenReady('//li[.//span[normalize-space()="gestern"]]//button[normalize-space()="Zurückholen"]');
    await started.clickWhenReady('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="Zurückholen"]');
    await started.script("location.hash = '#/contacts'");
    assert.equal(await shownPhotoWidth(started, "c-frida"), 2);
  } finally {
    await app.quit();
    await again?.quit();
    await app.cleanUp();
  }
});

/** Holds back or fails the page's writes until `window.__releaseWrites()`.
 * @param {import("./harness.mjs").App} app @param {"hang" | "fail"} mode */
async function holdWrites(app, mode) {
  await app.script(`const realFetch = window.fetch;
    let held = [];
    let mode = arguments[0];
    window.__heldWrites = () => held.length;
    window.__releaseWrites = () => { mode = "pass"; held.splice(0).forEach((release) => release()); };
    window.fetch = (input, init) => {
      if (mode === "pass" || !String(input).includes("write")) return realFetch(input, init);
      if (mode === "fail") return Promise.reject(new TypeError("Datenträger voll"));
      return new Promise((resolve) => held.push(() => resolve(realFetch(input, init))));
    };`, mode);
}

/** Deletes contact `id` and reloads the page 30 ms after the deletion.
 * @param {import("./harness.mjs").App} app @param {string} id */
async function deleteThenReload(app, id) {
  await app.clickWhenReady(`//tr[@data-contact-id="${id}"]//a`);
  await app.clickWhenReady('//button[normalize-space()="Löschen"]');
  const confirm = await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="Löschen"]');
  await app.script(`window.__stay = true;
    arguments[0].addEventListener("click", () => setTimeout(() => location.reload(), 30));`, confirm);
  await confirm.click();
}

for (const { save, mode, said } of /** @type {const} */ ([
  { save: "does not come back in time", mode: "hang", said: "sie hat nicht rechtzeitig gemeldet, dass ihre Änderungen gespeichert sind" },
  { save: "fails", mode: "fail", said: "ihre letzten Änderungen konnten nicht gespeichert werden" },
])) {
  test(`a reload whose save ${save} keeps the page, and the change is written once the writes go through`, async () => {
    const contacts = [contact("c1", "Anna", "Bleibt"), contact("c2", "Bert", "Geht")];
    const app = await startApp({ files: { "data.json": JSON.stringify(database(contacts)) } });
    try {
      await shownContacts(app, 2);
      await holdWrites(app, mode);
      await deleteThenReload(app, "c2");
      await waitUntil(() => app.driverOutput.includes(`Die Seite bleibt: ${said}`), {
        timeout: 120_000,
        message: "the host to keep the page",
      });
      assert.equal(await app.script("return window.__stay"), true, "the same page");
      await app.script("window.__releaseWrites()");
      await app.waitForSavedDatabase((db) => db.contacts.length === 1, "c2 deleted");
      assert.equal(await app.script("return window.__stay"), true, "still the same page");
    } finally {
      await app.script("window.__releaseWrites?.()").catch(() => {});
      await app.quit();
      await app.cleanUp();
    }
  });
}

test("a reload held for a page whose web process then ends goes ahead in a new one", async () => {
  const contacts = [contact("c1", "Anna", "Bleibt"), contact("c2", "Bert", "Geht")];
  const app = await startApp({ files: { "data.json": JSON.stringify(database(contacts)) } });
  try {
    await shownContacts(app, 2);
    await holdWrites(app, "hang");
    // Without the autosave's own timer, the only write is the one the host's
    // hold asks for: once it is held, so is the reload.
    await app.script(`const realSetTimeout = window.setTimeout;
      window.setTimeout = (run, ms, ...rest) => realSetTimeout(ms === 400 ? () => {} : run, ms, ...rest);`);
    await deleteThenReload(app, "c2");
    await waitUntil(() => app.script("return window.__heldWrites() > 0"), { message: "the save's write held" });
    const webProcesses = () =>
      app.childProcesses().filter((pid) => {
        try {
          return readFileSync(`/proc/${pid}/comm`, "utf8").startsWith("WebKitWebProces");
        } catch {
          return false;
        }
      });
    const [ended] = webProcesses();
    assert.ok(ended, "the page's web process");
    process.kill(ended, "SIGKILL");
    // The driver's session ends with the page's process, so the new page is
    // seen from outside: the engine starts a new web process only for a
    // load, and without the reload the window would stay empty.
    await waitUntil(() => webProcesses().some((pid) => pid !== ended), { message: "a new web process for the reload" });
    assert.equal(app.driverOutput.includes("Die Seite bleibt"), false);
  } finally {
    await app.kill();
    await app.cleanUp();
  }
});

test("a save whose file does not read back as written fails in the host; data.json stays as it was until a save reads back right", async () => {
  const before = JSON.stringify(database([contact("c1", "Anna", "Bleibt"), contact("c2", "Bert", "Geht")]));
  const app = await startApp({ files: { "data.json": before } });
  try {
    await shownContacts(app, 2);
    // The host changes a byte of data.json.tmp between the flush and the
    // read-back, as a disk that does not keep what it was given would.
    await writeFile(path.join(app.hooksDir, "alter-read-back.txt"), "data.json.tmp\n");
    await app.clickWhenReady('//tr[@data-contact-id="c2"]//a');
    await app.clickWhenReady('//button[normalize-space()="Löschen"]');
    await app.clickWhenReady('//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()="Löschen"]');
    await waitUntil(() => pageShows(app, "Die geschriebene Datei stimmt nicht mit den Daten überein"), {
      message: "the save's failure on the page",
    });
    assert.equal((await dataFile(app, "data.json")).toString("utf8"), before);
    assert.equal(existsSync(path.join(app.dataDir, "data.json.bak")), false, "no copy was made for a save that failed");

    await rm(path.join(app.hooksDir, "alter-read-back.txt"));
    await waitUntil(
      async () => !(await app.savedDatabase()).contacts.some((/** @type {{ id: string }} */ c) => c.id === "c2"),
      { message: "the retried save in data.json" },
    );
    assert.equal((await dataFile(app, "data.json.bak")).toString("utf8"), before);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});
