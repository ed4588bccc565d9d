import assert from "node:assert/strict";
import { randomBytes } from "node:crypto";
import { existsSync } from "node:fs";
import { execFile } from "node:child_process";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { promisify } from "node:util";
import { startApp, waitUntil, withTimeout } from "./harness.mjs";

const run = promisify(execFile);

/** @type {import("./harness.mjs").App} */
let app;

before(async () => {
  app = await startApp();
});

after(async () => {
  await app.quit();
  await app.cleanUp();
});

/**
 * @param {Promise<unknown>} call
 * @param {string} text
 * @param {number} status
 */
async function rejectsWith(call, text, status) {
  await assert.rejects(call, (error) => {
    assert.equal(/** @type {Error} */ (error).message, text);
    assert.equal(/** @type {{ status?: number }} */ (error).status, status);
    return true;
  });
}

describe("fs", () => {
  test("bytes make the round trip exactly, through the page and on disk", async () => {
    const every = Uint8Array.from({ length: 256 }, (_, i) => i);
    const large = new Uint8Array(randomBytes(3 * 1024 * 1024 + 17));
    for (const [name, bytes] of /** @type {const} */ ([["every-byte.bin", every], ["nested/large.bin", large]])) {
      await app.invoke("plugin:fs|mkdir", { path: path.dirname(name), recursive: true });
      assert.equal(await app.invoke("plugin:fs|write_file", { path: name }, bytes), null);
      assert.deepEqual(await app.invoke("plugin:fs|read_file", { path: name }), bytes);
      assert.deepEqual(new Uint8Array(/** @type {Buffer} */ (await app.readDataFile(name))), bytes);
    }
    const text = new TextEncoder().encode("\uFEFFZeile 1 äöü\n");
    await app.invoke("plugin:fs|write_text_file", { path: "log.jsonl", append: true }, text);
    await app.invoke("plugin:fs|write_text_file", { path: "log.jsonl", append: true }, text);
    assert.deepEqual(await app.invoke("plugin:fs|read_text_file", { path: "log.jsonl" }), new Uint8Array([...text, ...text]));
    assert.equal(await app.invoke("plugin:fs|exists", { path: "nested/large.bin" }), true);
    assert.equal(await app.invoke("plugin:fs|exists", { path: "missing" }), false);
    // The large answer rested between its runs of pieces without a word from GLib.
    assert.equal(app.driverOutput.includes("CRITICAL"), false, app.driverOutput.slice(0, 400));
  });

  test("copy, rename, list and remove work through the bridge", async () => {
    const bytes = new TextEncoder().encode('{"version":3}');
    await app.invoke("plugin:fs|mkdir", { path: "sub/deeper", recursive: true });
    await app.invoke("plugin:fs|write_file", { path: "sub/data.json.tmp" }, bytes);
    assert.equal(await app.invoke("plugin:fs|copy_file", { fromPath: "sub/data.json.tmp", toPath: "sub/data.json.bak" }), null);
    assert.equal(await app.invoke("plugin:fs|rename", { oldPath: "sub/data.json.tmp", newPath: "sub/data.json" }), null);
    const entries = /** @type {{ name: string, isFile: boolean, isDirectory: boolean, isSymlink: boolean, size: number }[]} */ (
      await app.invoke("plugin:fs|read_dir", { path: "sub" })
    );
    assert.deepEqual(
      entries.sort((a, b) => a.name.localeCompare(b.name)),
      [
        { name: "data.json", isFile: true, isDirectory: false, isSymlink: false, size: bytes.length },
        { name: "data.json.bak", isFile: true, isDirectory: false, isSymlink: false, size: bytes.length },
        { name: "deeper", isFile: false, isDirectory: true, isSymlink: false, size: 0 },
      ],
    );
    assert.deepEqual(await app.invoke("plugin:fs|read_file", { path: "sub/data.json.bak" }), bytes);
    assert.equal(await app.invoke("plugin:fs|remove", { path: "sub", recursive: true }), null);
    assert.equal(await app.invoke("plugin:fs|exists", { path: "sub" }), false);
  });

  test("a path outside the data folder is refused before anything is touched", async () => {
    const outside = path.join(app.dataHome, "outside.txt");
    await rejectsWith(
      app.invoke("plugin:fs|write_file", { path: "../outside.txt" }, new Uint8Array([1])),
      "Zugriff verweigert: „../outside.txt“ liegt nicht im Datenordner.",
      403,
    );
    await rejectsWith(
      app.invoke("plugin:fs|write_text_file", { path: outside, append: false }, new Uint8Array([1])),
      `Zugriff verweigert: „${outside}“ liegt nicht im Datenordner.`,
      403,
    );
    await rejectsWith(
      app.invoke("plugin:fs|copy_file", { fromPath: "log.jsonl", toPath: "a/../../outside.txt" }),
      "Zugriff verweigert: „a/../../outside.txt“ liegt nicht im Datenordner.",
      403,
    );
    assert.equal(existsSync(outside), false);
    await rejectsWith(
      app.invoke("plugin:fs|read_file", { path: "../../../../etc/passwd" }),
      "Zugriff verweigert: „../../../../etc/passwd“ liegt nicht im Datenordner.",
      403,
    );
  });
});

/**
 * Has the test build's save dialog return `target` once, as the page's
 * export does before it calls write_export.
 * @param {string} target
 */
async function chooseInSaveDialog(target) {
  await app.presetDialogAnswers([{ dialog: "save", answer: target }]);
  assert.equal(await app.invoke("plugin:dialog|save", { options: {} }), target);
}

describe("write_export", () => {
  /** @type {string} */
  let folder;
  before(async () => {
    folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-export-"));
  });
  after(async () => {
    await rm(folder, { recursive: true, force: true });
  });

  test("writes the file the user chose and answers null, or the German sentence", async () => {
    const target = path.join(folder, "gruppe-team.csv");
    const contents = "Vorname,Nachname\r\nÄnne,Öz\r\n";
    await chooseInSaveDialog(target);
    assert.equal(await app.invoke("write_export", { path: target, contents }), null);
    assert.equal(await readFile(target, "utf8"), contents);
    const missing = path.join(folder, "missing", "x.csv");
    await chooseInSaveDialog(missing);
    await rejectsWith(app.invoke("write_export", { path: missing, contents }), `Der Ordner für „${missing}“ existiert nicht.`, 400);
    await rejectsWith(app.invoke("write_export", { path: target }), "Argument „contents“ fehlt oder ist ungültig.", 400);
  });

  test("a path the save dialog did not return in this run is refused", async () => {
    const profile = path.join(folder, ".bashrc");
    await writeFile(profile, "echo hallo\n");
    await rejectsWith(
      app.invoke("write_export", { path: profile, contents: "rm -rf ~\n" }),
      `Zugriff verweigert: „${profile}“ wurde nicht im Speichern-Dialog gewählt.`,
      403,
    );
    assert.equal(await readFile(profile, "utf8"), "echo hallo\n");
  });

  test("a pipe without a reader is refused at once and the window keeps answering", async () => {
    const pipe = path.join(folder, "pipe.csv");
    await run("mkfifo", [pipe]);
    await chooseInSaveDialog(pipe);
    await rejectsWith(
      withTimeout(app.invoke("write_export", { path: pipe, contents: "x" }), 10_000, "write_export to a pipe"),
      `Datei konnte nicht angelegt werden: „${pipe}“ ist keine gewöhnliche Datei.`,
      400,
    );
    assert.equal(await app.invoke("plugin:app|version"), "1.41.0");
    assert.equal(await app.script("return document.readyState"), "complete");
  });
});

describe("nesting", () => {
  test("a body nested 100,000 deep is refused and the next call still answers", async () => {
    const answer = await withTimeout(app.requireDriver().executeAsyncScript(
      `const done = arguments[0];
       const depth = 100000;
       const body = '{"path":"x","v":' + "[".repeat(depth) + "]".repeat(depth) + "}";
       fetch("ipc://localhost/" + encodeURIComponent("plugin:fs|exists"), { method: "POST", body })
         .then(async (response) => done({ status: response.status, text: await response.json() }))
         .catch((error) => done({ status: 0, text: String(error) }));`,
    ), 30_000, "the deep call");
    assert.deepEqual(answer, { status: 400, text: "Die Argumente sind zu tief verschachtelt (höchstens 64 Ebenen)." });
    assert.equal(await app.invoke("plugin:fs|exists", { path: "x" }), false);
  });
});

describe("refused and unknown commands", () => {
  const refused = ["plugin:window|close", "plugin:window|hide", "plugin:window|set_title", "plugin:dialog|confirm"];
  for (const command of refused) {
    test(`${command} is not allowed`, async () => {
      await rejectsWith(app.invoke(command, { label: "main" }), `Befehl „${command}“ ist nicht erlaubt.`, 403);
    });
  }

  test("an unknown command and a permitted one the shell does not offer are answered, not left hanging", async () => {
    await rejectsWith(app.invoke("Write_export", { path: "/tmp/x", contents: "" }), "Unbekannter Befehl „Write_export“.", 404);
    await rejectsWith(app.invoke("plugin:tray|new"), "Befehl „plugin:tray|new“ wird nicht angeboten.", 400);
    await rejectsWith(app.invoke("plugin:fs|stat", { path: "x" }), "Befehl „plugin:fs|stat“ wird nicht angeboten.", 400);
  });

  test("the app and window services answer their queries", async () => {
    assert.equal(await app.invoke("plugin:app|version"), "1.41.0");
    assert.equal(await app.invoke("plugin:app|name"), "Pellavo");
    assert.equal(await app.invoke("plugin:app|identifier"), "com.pellavo.app");
    assert.equal(await app.invoke("plugin:window|is_resizable", { label: "main" }), true);
    assert.deepEqual(await app.invoke("plugin:window|get_all_windows"), ["main"]);
    await rejectsWith(app.invoke("plugin:window|title", { label: "other" }), "Fenster „other“ gibt es nicht.", 400);
    assert.equal(await app.invoke("plugin:updater|check"), null);
  });
});

describe("opener", () => {
  test("mailto passes the URL scope; other links are refused", async () => {
    assert.equal(await app.invoke("plugin:opener|open_url", { url: "mailto:anna@example.org" }), null);
    for (const url of ["https://evil.example/", "https://x@evil.example/", "tel:+4930123", "http://localhost/"]) {
      await rejectsWith(app.invoke("plugin:opener|open_url", { url }), `Der Link „${url}“ darf nicht geöffnet werden.`, 403);
    }
    const tooLong = `mailto:?bcc=${"a".repeat(1801 - "mailto:?bcc=".length)}`;
    for (const [url, refusal] of [
      ["mailto:a@b.de\r\nBcc: x@evil.example", "Der Link enthält ein Steuerzeichen und wird nicht geöffnet."],
      ["mailto:a@b.de?subject=x%0D%0ABcc:%20x@evil.example", "Der Link enthält ein Steuerzeichen und wird nicht geöffnet."],
      [tooLong, "Der Link ist länger als 1.800 Zeichen und wird nicht geöffnet."],
    ]) {
      await rejectsWith(app.invoke("plugin:opener|open_url", { url }), refusal, 400);
    }
    assert.deepEqual(await app.openedUrls(), ["mailto:anna@example.org"]);
  });

  test("the link-click script hands new-window links to the opener", async () => {
    await app.script(`
      const link = document.createElement("a");
      link.href = "mailto:bcc@example.org?subject=Hallo";
      link.target = "_blank";
      link.id = "mail-link";
      link.textContent = "Mail";
      document.body.append(link);
      const plain = document.createElement("a");
      plain.href = "mailto:plain@example.org";
      plain.id = "plain-link";
      plain.addEventListener("click", (event) => event.preventDefault());
      plain.textContent = "Plain";
      document.body.append(plain);`);
    await (await app.findElement("#plain-link")).click();
    await (await app.findElement("#mail-link")).click();
    await waitUntil(async () => (await app.openedUrls()).includes("mailto:bcc@example.org?subject=Hallo"), {
      message: "the link to be opened",
    });
    assert.equal((await app.openedUrls()).includes("mailto:plain@example.org"), false);
  });
});

describe("dialog", () => {
  test("save answers with the chosen path and the page's alert becomes a message box", async () => {
    await app.presetDialogAnswers([
      { dialog: "save", answer: "/tmp/gruppe.csv" },
      { dialog: "message", answer: "Ok" },
    ]);
    const earlier = (await app.dialogLog()).length;
    const options = { defaultPath: "gruppe.csv", filters: [{ name: "CSV", extensions: ["csv"] }] };
    assert.equal(await app.invoke("plugin:dialog|save", { options }), "/tmp/gruppe.csv");
    await app.script("window.alert('Hallo')");
    await waitUntil(async () => (await app.dialogLog()).length === earlier + 2, { message: "the alert's message box" });
    const log = (await app.dialogLog()).slice(earlier);
    assert.deepEqual(log[0], { dialog: "save", args: { options } });
    assert.deepEqual(log[1], { dialog: "message", args: { message: "Hallo", kind: "info", buttons: "Ok" } });
    // confirm stays the web view's own: its command is not in the tables.
    assert.equal(await app.script("return window.confirm.toString().includes('[native code]')"), true);
  });
});
