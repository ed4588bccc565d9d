import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { test } from "node:test";
import { promisify } from "node:util";
import { sleep, startApp } from "./harness.mjs";

const run = promisify(execFile);

test("the window is titled, 1280 × 800, never below 900 × 600, and light on a dark desktop", async () => {
  const app = await startApp({ env: { GTK_THEME: "Adwaita:dark" } });
  try {
    const { stdout: title } = await run("xdotool", ["getwindowname", await app.windowId()]);
    assert.equal(title.trim(), "Pellavo.");
    assert.equal(await app.invoke("plugin:window|title"), "Pellavo.");
    assert.deepEqual(await app.invoke("plugin:window|inner_size"), { width: 1280, height: 800 });

    await app.requireDriver().manage().window().setRect({ width: 500, height: 400 });
    await sleep(300);
    assert.deepEqual(await app.invoke("plugin:window|inner_size"), { width: 900, height: 600 });
    await app.requireDriver().manage().window().setRect({ width: 1500, height: 1000 });
    await sleep(300);
    assert.deepEqual(await app.invoke("plugin:window|inner_size"), { width: 1500, height: 1000 });

    assert.equal(await app.script("return matchMedia('(prefers-color-scheme: dark)').matches"), false);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});
