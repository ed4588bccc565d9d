import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { test } from "node:test";
import { LEGACY_FOLDER_NAME, startApp, waitUntil } from "./harness.mjs";

test("the earlier identity's data are in place before the page's first request", async () => {
  const legacy = {
    // Already in the form the page saves, so a save after loading cannot change it under the test.
    "data.json":
      '{"version":3,"contacts":[{"id":"c1","firstName":"Anna","lastName":"","archived":false,' +
      '"createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-01-01T00:00:00.000Z"}],"groups":[],"events":[],"distinctPersons":[]}',
    "history.jsonl": '{"id":"h1"}\n',
    "backups/auto-2024-01-01.json": "{}",
    ".hidden": "x",
  };
  const app = await startApp({ legacyFiles: legacy });
  try {
    const bytes = /** @type {Uint8Array} */ (await app.invoke("plugin:fs|read_text_file", { path: "data.json" }));
    assert.equal(new TextDecoder().decode(bytes), legacy["data.json"]);
    assert.equal(await app.invoke("plugin:fs|exists", { path: "backups/auto-2024-01-01.json" }), true);
    assert.equal(await app.invoke("plugin:fs|exists", { path: ".hidden" }), true);
    await waitUntil(() => app.driverOutput.includes("[migration] Datenordner aus com.tessaron.app übernommen"), {
      message: "the migration's line",
    });
    // The earlier folder is only read.
    assert.equal(await readFile(path.join(app.dataHome, LEGACY_FOLDER_NAME, "data.json"), "utf8"), legacy["data.json"]);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("a folder that holds a database is left as it is", async () => {
  const app = await startApp({ files: { "data.json": "current" }, legacyFiles: { "data.json": "earlier", "x": "1" } });
  try {
    const bytes = /** @type {Uint8Array} */ (await app.invoke("plugin:fs|read_file", { path: "data.json" }));
    assert.equal(new TextDecoder().decode(bytes), "current");
    assert.equal(await app.invoke("plugin:fs|exists", { path: "x" }), false);
    assert.equal(app.driverOutput.includes("[migration]"), false);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});
