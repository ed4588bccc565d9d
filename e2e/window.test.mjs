import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { test } from "node:test";
import { isDeepStrictEqual, promisify } from "node:util";
import { startApp, waitUntil } from "./harness.mjs";

const run = promisify(execFile);

/**
 * The window's inner size once it is `wanted`, or as it stands when the
 * wait for that ends: a resize reaches the window a moment later.
 * @param {import("./harness.mjs").App} app @param {{ width: number, height: number }} wanted
 */
async function innerSizeOnce(app, wanted) {
  const size = () => app.invoke("plugin:window|inner_size");
  try {
    await waitUntil(async () => isDeepStrictEqual(await size(), wanted), { message: `the window at ${wanted.width} × ${wanted.height}` });
  } catch {
    // The assertion on what it is tells the rest.
  }
  return size();
}

test("the window is titled, 1280 × 800, never below 900 × 600, and light on a dark desktop", async () => {
  const app = await startApp({ env: { GTK_THEME: "Adwaita:dark" } });
  try {
    const { stdout: title } = await run("xdotool", ["getwindowname", await app.windowId()]);
    assert.equal(title.trim(), "Pellavo.");
    assert.equal(await app.invoke("plugin:window|title"), "Pellavo.");
    assert.deepEqual(await app.invoke("plugin:window|inner_size"), { width: 1280, height: 800 });

    await app.requireDriver().manage().window().setRect({ width: 500, height: 400 });
    assert.deepEqual(await innerSizeOnce(app, { width: 900, height: 600 }), { width: 900, height: 600 });
    await app.requireDriver().manage().window().setRect({ width: 1500, height: 1000 });
    assert.deepEqual(await innerSizeOnce(app, { width: 1500, height: 1000 }), { width: 1500, height: 1000 });

    assert.equal(await app.script("return matchMedia('(prefers-color-scheme: dark)').matches"), false);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});
