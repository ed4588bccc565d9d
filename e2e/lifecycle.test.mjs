import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import {
  chmodSync,
  copyFileSync,
  existsSync,
  lstatSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readlinkSync,
  renameSync,
  rmSync,
  statSync,
  symlinkSync,
  writeFileSync,
} from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { promisify } from "node:util";
import { DATA_FOLDER_NAME, isRunning, programBinary, startApp, waitUntil } from "./harness.mjs";

const runProgram = promisify(execFile);
const CLOSE_REQUESTED = "window://close-requested";

// Stands in for the page's event receiver, so the UI's own close guard never
// sees the requests.
/** @param {import("./harness.mjs").App} app */
async function countCloseRequestsInPage(app) {
  await app.script(`
    window.__closeRequests = 0;
    window.__PELLAVO_IPC__ = { emit(name) { if (name === "${CLOSE_REQUESTED}") window.__closeRequests += 1; }, channel() {} };`);
}

// Ends the subscriptions with ids from `from` to `to`: the host numbers them
// from 1 per run, so this reaches those the UI made for itself.
/** @param {import("./harness.mjs").App} app @param {number} from @param {number} to */
async function unlistenRange(app, from, to) {
  for (let eventId = from; eventId <= to; eventId += 1) {
    assert.equal(await app.invoke("plugin:event|unlisten", { event: CLOSE_REQUESTED, eventId }), null);
  }
}

// Counts the close requests in the page and subscribes to them.
/** @param {import("./harness.mjs").App} app */
async function holdCloseRequests(app) {
  await countCloseRequestsInPage(app);
  return app.invoke("plugin:event|listen", {
    event: CLOSE_REQUESTED,
    target: { kind: "Window", label: "main" },
    handler: 1,
  });
}

/** @param {import("./harness.mjs").App} app @param {number} count */
async function closeRequestsReach(app, count) {
  await waitUntil(async () => (await app.script("return window.__closeRequests")) === count, {
    message: `${count} close requests in the page`,
  });
}

/** The host answers a call that comes after the close requests, from the
 * page in its window, and the window is still on the screen: a request that
 * closed would have destroyed the window in the very handler that told the
 * page of it.
 * @param {import("./harness.mjs").App} app */
async function windowStands(app) {
  assert.equal(await app.invoke("plugin:app|name"), "Pellavo");
  const { stdout } = await runProgram("xdotool", ["search", "--onlyvisible", "--pid", String(app.pid)]);
  assert.notEqual(stdout.trim(), "");
  assert.equal(isRunning(app.pid), true);
}

test("a close request ends the program while the page does not listen", async () => {
  const app = await startApp();
  await countCloseRequestsInPage(app);
  await unlistenRange(app, 1, 20);
  await app.requestClose();
  assert.equal(await app.waitForExit(), true);
  await app.ended();
  await app.cleanUp();
});

test("while the page listens, the title bar, Ctrl+Q and Ctrl+W only tell the page", async () => {
  const app = await startApp();
  try {
    const eventId = await holdCloseRequests(app);
    await app.requestClose();
    await closeRequestsReach(app, 1);
    await app.pressKeys("ctrl+q");
    await closeRequestsReach(app, 2);
    await app.pressKeys("ctrl+w");
    await closeRequestsReach(app, 3);
    await windowStands(app);

    // Without any subscription the same request closes the window.
    await unlistenRange(app, 1, Number(eventId) + 20);
    await app.pressKeys("ctrl+w");
    assert.equal(await app.waitForExit(), true);
    await app.ended();
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("the page destroys the window itself, and a reload drops its subscriptions", async () => {
  const app = await startApp();
  try {
    const before = Number(await holdCloseRequests(app));
    await app.requireDriver().navigate().refresh();
    await app.waitForPage();
    // Only the reloaded page's own subscriptions (ids after ours) are ended
    // here: if ours had outlived the reload, the window would stay.
    await countCloseRequestsInPage(app);
    await unlistenRange(app, before + 1, before + 20);
    await app.requestClose();
    assert.equal(await app.waitForExit(), true);
  } finally {
    await app.ended();
  }
  const again = await app.restart();
  try {
    await holdCloseRequests(again);
    again.invoke("plugin:window|destroy", { label: "main" }).catch(() => {});
    assert.equal(await again.waitForExit(), true);
  } finally {
    await again.ended();
    await again.cleanUp();
  }
});

test("files written before a SIGKILL are there after the restart", async () => {
  const app = await startApp();
  // A file the page itself never writes, so only this test's bytes can be there.
  const bytes = new TextEncoder().encode('{"probe":true}');
  try {
    await app.invoke("plugin:fs|mkdir", { path: "", recursive: true });
    await app.invoke("plugin:fs|write_file", { path: "kill-probe.json" }, bytes);
  } finally {
    await app.kill();
  }
  const again = await app.restart();
  try {
    assert.deepEqual(await again.invoke("plugin:fs|read_file", { path: "kill-probe.json" }), bytes);
  } finally {
    await again.quit();
    await again.cleanUp();
  }
});

test("without a display the program ends with code 101 and one line", async () => {
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const child = spawn(programBinary(), [], { env, stdio: ["ignore", "ignore", "pipe"] });
  let stderr = "";
  child.stderr.on("data", (chunk) => (stderr += chunk));
  const code = await new Promise((resolve) => child.on("close", resolve));
  assert.equal(code, 101);
  assert.equal(stderr, "error while running the application: cannot open the display\n");
});

test("plugin:process|exit ends the program without an answer", async () => {
  const app = await startApp();
  try {
    let answered = false;
    app.invoke("plugin:process|exit", { code: 0 }).then(
      () => (answered = true),
      () => {},
    );
    assert.equal(await app.waitForExit(), true);
    assert.equal(answered, false);
  } finally {
    await app.ended();
    await app.cleanUp();
  }
});

/** Every entry of a folder with its size and modification time.
 * @param {string} folder */
function folderState(folder) {
  return readdirSync(folder, { recursive: true, encoding: "utf8" })
    .sort()
    .map((name) => {
      const info = lstatSync(path.join(folder, name));
      return `${name} ${info.isFile() ? info.size : "folder"} ${info.mtimeMs}`;
    });
}

// A stray entry where the lock file belongs (left by hand, by a start with
// other rights, or by a copy of the folder) does not let a second window in.
for (const { stray, make } of [
  { stray: "", make: (/** @type {string} */ _folder) => {} },
  { stray: " (a folder where the lock file belongs)", make: (/** @type {string} */ folder) => mkdirSync(path.join(folder, ".pellavo.lock")) },
  {
    stray: " (a dangling link where the lock file belongs)",
    make: (/** @type {string} */ folder) => symlinkSync(path.join(folder, "gone"), path.join(folder, ".pellavo.lock")),
  },
]) {
  test(`a second start on the same data folder ends at once without writing, and the first keeps running${stray}`, async () => {
    const stamp = "2024-05-01T08:00:00.000Z";
    const database = {
      version: 3,
      contacts: [{ id: "anna", firstName: "Anna", lastName: "", archived: false, createdAt: stamp, updatedAt: stamp }],
      groups: [],
      events: [],
      distinctPersons: [],
    };
    const dataHome = mkdtempSync(path.join(os.tmpdir(), "pellavo-e2e-"));
    mkdirSync(path.join(dataHome, DATA_FOLDER_NAME));
    make(path.join(dataHome, DATA_FOLDER_NAME));
    const app = await startApp({ dataHome, files: { "data.json": JSON.stringify(database) } });
    try {
      await app.waitForElement('tr[data-contact-id="anna"]');
      // The start's own writes are done once the day's backup stands and the
      // names of its photos are noted beside it.
      const backups = path.join(app.dataDir, "backups");
      await waitUntil(() => existsSync(backups) && readdirSync(backups).some((name) => /^auto-.*\.json$/.test(name)), {
        message: "the day's backup",
      });
      await waitUntil(() => !existsSync(path.join(backups, "tagesbackup.tmp")), { message: "the backup in place" });
      await waitUntil(() => existsSync(path.join(app.dataDir, "backup-photos.json")) && !existsSync(path.join(app.dataDir, "backup-photos.json.tmp")), {
        message: "the backup's photos noted",
      });
      const before = folderState(app.dataDir);

      // Started as the desktop would, on the same data folder and session bus:
      // it reaches the running program, which brings its window to the front.
      const second = spawn(programBinary(), [], { env: app.environment(), stdio: ["ignore", "ignore", "pipe"] });
      let said = "";
      second.stderr.on("data", (chunk) => (said += chunk));
      const code = await new Promise((resolve) => second.on("close", resolve));
      assert.equal(code, 0, said);
      assert.equal(said, "");
      assert.deepEqual(folderState(app.dataDir), before);

      assert.equal(await app.invoke("plugin:app|name"), "Pellavo");
      assert.deepEqual(await app.invoke("plugin:window|get_all_windows"), ["main"]);
    } finally {
      await app.quit();
      await app.cleanUp();
    }
  });
}

/** The names on the program's session bus.
 * @param {import("./harness.mjs").App} app */
async function busNames(app) {
  const { stdout } = await runProgram("dbus-send", ["--session", "--dest=org.freedesktop.DBus", "--print-reply",
    "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"], { env: app.environment() });
  return [...stdout.matchAll(/string "([^"]+)"/g)].map((match) => match[1]);
}

/** Starts the program beside the running one on its data folder; its exit code.
 * @param {import("./harness.mjs").App} app */
async function startBeside(app) {
  const beside = spawn(programBinary(), [], { env: app.environment(), stdio: "ignore" });
  return new Promise((resolve) => beside.on("close", resolve));
}

/** The processes whose program is the file `file` (not one renamed over since).
 * @param {string} file */
function processesOf(file) {
  const pids = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readlinkSync(`/proc/${entry}/exe`) === file) pids.push(Number(entry));
    } catch {
      // gone, or not ours to read
    }
  }
  return pids;
}

test("a start clears cut-off update downloads, and the restart after an install starts the installed file", async () => {
  const folder = mkdtempSync(path.join(os.tmpdir(), "pellavo-e2e-program-"));
  const program = path.join(folder, "pellavo");
  copyFileSync(programBinary(), program);
  chmodSync(program, 0o755);
  writeFileSync(path.join(folder, ".pellavo.update-Ab12Cd"), "cut off");
  const app = await startApp({ binary: program });
  try {
    assert.deepEqual(readdirSync(folder), ["pellavo"]);
    // The install: the new file renamed over the one the program was
    // started from; the running one is now "… (deleted)".
    const update = path.join(folder, ".pellavo.update-Ef34Gh");
    copyFileSync(programBinary(), update);
    chmodSync(update, 0o755);
    renameSync(update, program);
    const installed = statSync(program).ino;
    app.invoke("plugin:process|restart").catch(() => {});
    assert.equal(await app.waitForExit(), true);
    const restarted = await waitUntil(() => processesOf(program)[0], {
      timeout: 60_000,
      message: "the installed program running",
    });
    assert.equal(statSync(`/proc/${restarted}/exe`).ino, installed);
    await waitUntil(async () => (await busNames(app)).some((name) => name.startsWith("com.pellavo.app.")), {
      timeout: 60_000,
      message: "the restarted program on the bus",
    });
  } finally {
    // The restarted program is in the driver's process group, which ends with it.
    await app.ended();
    await app.cleanUp();
    rmSync(folder, { recursive: true, force: true });
  }
});

test("a restart waits for the program it replaces to let go of the data folder, then runs on it", async () => {
  const app = await startApp();
  try {
    app.invoke("plugin:process|restart").catch(() => {});
    assert.equal(await app.waitForExit(), true);
    // The new program took the folder: its name is on the bus, and a start
    // beside it reaches it and ends.
    await waitUntil(async () => (await busNames(app)).some((name) => name.startsWith("com.pellavo.app.")), {
      timeout: 60_000,
      message: "the restarted program on the bus",
    });
    assert.equal(await startBeside(app), 0);
  } finally {
    // The restarted program is in the driver's process group, which ends with it.
    await app.ended();
    await app.cleanUp();
  }
});
