import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { test } from "node:test";
import { programBinary, sleep, startApp, waitUntil } from "./harness.mjs";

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
    await sleep(200);
    assert.equal(await app.waitForExit(100), false);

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
