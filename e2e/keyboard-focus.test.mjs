// A keyboard user's flows through the real program with real key presses
// on the virtual display: after each, the focus is on a named control and
// never on the page itself; Ctrl+Z undoes from a tick box; every kind of
// control shows a ring when it has the focus; and what a screen reader hears
// (focus, live messages, a report's description) is read through the
// desktop's accessibility interface.

import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { databaseText, numberedContacts, startApp, waitUntil } from "./harness.mjs";

const run = promisify(execFile);
const tools = path.join(path.dirname(fileURLToPath(import.meta.url)), "tools");
/** @param {number} count */
const book = (count) => databaseText(numberedContacts(count));

/** @typedef {{ body: boolean, tag: string, name: string, role: string | null }} Focus */

/** The focused element, and the name a screen reader would give it.
 * @param {import("./harness.mjs").App} app @returns {Promise<Focus>} */
async function focusOf(app) {
  return /** @type {Focus} */ (
    await app.script(`const a = document.activeElement;
      if (!a || a === document.body) return { body: true, tag: a ? a.tagName : "", name: "", role: null };
      const labelled = a.getAttribute("aria-labelledby");
      const name = a.getAttribute("aria-label") || (labelled && document.getElementById(labelled)?.textContent) || a.textContent || "";
      return { body: false, tag: a.tagName, name: name.trim(), role: a.getAttribute("role") };`)
  );
}

/** Waits until the focus is on a named control (not the page itself) that
 * `check` accepts.
 * @param {import("./harness.mjs").App} app @param {string} after @param {(focus: Focus) => boolean} [check] */
async function namedFocus(app, after, check = () => true) {
  /** @type {Focus | null} */
  let last = null;
  return /** @type {Focus} */ (
    await waitUntil(
      async () => {
        last = await focusOf(app);
        return !last.body && last.name !== "" && check(last) ? last : null;
      },
      { message: `a named control with the focus after ${after}` },
    ).catch((error) => {
      throw new Error(`${error.message}: the focus is on ${JSON.stringify(last)}`);
    })
  );
}

/** Puts the focus on the control before the one `xpath` finds and presses
 * Tab, so that the control gets the focus as a keyboard user gives it.
 * @param {import("./harness.mjs").App} app @param {string} xpath */
async function tabTo(app, xpath) {
  // Looked up afresh at each try: the control may be drawn anew meanwhile.
  return waitUntil(
    async () => {
      const target = await app.waitForXpath(xpath);
      const reached = await app
        .script(
          `const target = arguments[0];
           const all = [...document.querySelectorAll('a[href], button:not([disabled]), input:not([disabled]), textarea, select, [tabindex]:not([tabindex="-1"])')]
             .filter((element) => element.getClientRects().length > 0);
           const at = all.indexOf(target);
           if (at > 0) all[at - 1].focus();
           return at > 0;`,
          target,
        )
        .catch(() => false);
      if (!reached) return null;
      await app.pressKeys("Tab");
      const there = await app.script("return document.activeElement === arguments[0]", target).catch(() => false);
      return there ? target : null;
    },
    { message: `Tab onto ${xpath}` },
  );
}

test("Enter on a name opens the contact on its heading; its deletion and the undo keep the focus on named controls", async () => {
  const app = await startApp({ files: { "data.json": book(30) } });
  try {
    await tabTo(app, '//a[@href="#/contacts/c05"]');
    await app.pressKeys("Return");
    let focus = await namedFocus(app, "Enter on a name", (f) => f.tag === "H1");
    assert.equal(focus.name, "Person 05");

    await tabTo(app, '//button[normalize-space()="Löschen"]');
    await app.pressKeys("Return");
    focus = await namedFocus(app, "the delete question", (f) => f.name === "Abbrechen");
    await app.pressKeys("Tab");
    await namedFocus(app, "Tab in the question", (f) => f.name === "Löschen");
    await app.pressKeys("Return");
    await app.waitForSavedDatabase((db) => db.contacts.length === 29, "the contact deleted");
    focus = await namedFocus(app, "the confirmed delete");
    assert.notEqual(focus.name, "Löschen");

    await tabTo(app, '//*[@role="status"]//button[normalize-space()="Rückgängig"]');
    await app.pressKeys("Return");
    await app.waitForSavedDatabase((db) => db.contacts.length === 30, "the contact back");
    focus = await namedFocus(app, "the toast's Rückgängig", (f) => f.name !== "Rückgängig");
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("a history entry taken back keeps the focus on its own button", async () => {
  const app = await startApp({ files: { "data.json": book(5) } });
  try {
    await app.script("location.hash = '#/contacts/c01'");
    await tabTo(app, '//button[normalize-space()="Archivieren"]');
    await app.pressKeys("Return");
    await app.waitForSavedDatabase((db) => db.contacts[1].archived === true, "the contact archived");
    await app.pressKeys("ctrl+4");
    await tabTo(app, '(//li[.//p[normalize-space()="„Person 01“ archiviert"]]//button[normalize-space()="Rückgängig"])[1]');
    await app.pressKeys("Return");
    await namedFocus(app, "the revert question", (f) => f.name === "Abbrechen");
    assert.ok(await app.script('return document.querySelector("[role=alertdialog]") !== null'), "the question is an alert dialog");
    await app.pressKeys("Tab");
    await namedFocus(app, "Tab in the question", (f) => f.name === "Zurücknehmen");
    await app.pressKeys("Return");
    await app.waitForSavedDatabase((db) => db.contacts[1].archived === false, "the archiving taken back");
    const focus = await namedFocus(app, "the confirmed revert", (f) => f.name === "Rückgängig");
    assert.equal(
      await app.script(`return document.activeElement.closest("li").querySelector("p").textContent`),
      "„Person 01“ archiviert",
      `${JSON.stringify(focus)} is the taken back entry's button`,
    );
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("the tour's last button, Los geht's, hands the focus to the page", async () => {
  const app = await startApp({ welcome: true });
  try {
    await tabTo(app, '//button[starts-with(normalize-space(), "Erst mal mit Beispieldaten")]');
    await app.pressKeys("Return");
    await app.waitForXpath('//*[@aria-label="Rundgang beenden"]');
    await waitUntil(
      async () => {
        if ((await focusOf(app)).name === "Fertig") return true;
        await app.pressKeys("Right");
        await app.framesDrawn(2);
        return false;
      },
      { timeout: 180_000, message: "the tour's last step" },
    );
    await app.pressKeys("Return");
    await namedFocus(app, "the tour's end", (f) => f.name === "Los geht's");
    await app.pressKeys("Return");
    await waitUntil(async () => (await app.script('return document.querySelector("[role=dialog]") === null')) === true, {
      message: "the finish dialog closed",
    });
    await namedFocus(app, "Los geht's");
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

/** @typedef {{ kind?: string, ready?: boolean, text?: string, live?: string, role?: string, name?: string, description?: string, dialog?: { role: string, name: string, description: string } | null }} HeardEvent */

/** Starts the listener of the accessibility interface's events and gives
 * its events so far and a way to end it.
 * @param {import("./harness.mjs").App} app */
async function listenToEvents(app) {
  const child = spawn("/usr/bin/python3", [path.join(tools, "read_events.py")], { env: app.environment(), stdio: ["pipe", "pipe", "inherit"] });
  /** @type {HeardEvent[]} */
  const events = [];
  const lines = createInterface({ input: /** @type {import("node:stream").Readable} */ (child.stdout) });
  lines.on("line", (line) => events.push(JSON.parse(line)));
  await waitUntil(() => events.some((event) => event.ready), { timeout: 60_000, message: "the event listener" });
  return {
    events,
    /** @param {(event: HeardEvent) => boolean} check @param {string} message @returns {Promise<HeardEvent>} */
    heard: (check, message) =>
      waitUntil(() => events.find(check) ?? null, { timeout: 60_000, message })
        .then((found) => /** @type {HeardEvent} */ (found))
        .catch((error) => {
          throw new Error(`${error.message}; heard: ${JSON.stringify(events.slice(-25))}`);
        }),
    end: () => {
      child.stdin?.end();
      child.kill();
    },
  };
}

test("through the accessibility interface: a bulk delete asks a described question, leaves the focus on the next row, and Ctrl+Z on that tick box brings the contacts back and says so", async () => {
  const app = await startApp({ accessibility: true, files: { "data.json": book(30) } });
  const listener = await listenToEvents(app);
  try {
    await tabTo(app, '//input[@aria-label="Person 04 auswählen"]');
    await app.pressKeys("space");
    await listener.heard((e) => e.kind === "live" && /1 Kontakt ausgewählt/.test(e.text ?? ""), "the selection's count");
    await app.pressKeys("Tab");
    await app.pressKeys("Tab");
    await namedFocus(app, "two Tabs", (f) => f.name === "Person 05 auswählen");
    await app.pressKeys("space");
    await listener.heard((e) => e.kind === "live" && /2 Kontakte ausgewählt/.test(e.text ?? ""), "the count of two");

    await tabTo(app, '//button[normalize-space()="Löschen"]');
    await app.pressKeys("Return");
    const question = await listener.heard((e) => e.kind === "focus" && e.name === "Abbrechen" && e.dialog != null, "the delete question");
    assert.ok((question.dialog?.description ?? "") !== "", `the question is described: ${JSON.stringify(question)}`);
    await app.pressKeys("Tab");
    await app.pressKeys("Return");
    await app.waitForSavedDatabase((db) => db.contacts.length === 28, "two contacts deleted");
    // The row after the removed ones, in the user's place.
    const focus = await namedFocus(app, "the bulk delete", (f) => f.tag === "INPUT");
    assert.equal(focus.name, "Person 06 auswählen");
    await listener.heard((e) => e.kind === "focus" && e.name === "Person 06 auswählen", "the focus on the next row, told");
    await listener.heard((e) => e.kind === "live" && /2 Kontakte gelöscht/.test(e.text ?? ""), "the undo offer");

    await app.pressKeys("ctrl+z");
    await app.waitForSavedDatabase((db) => db.contacts.length === 30, "the contacts back");
    await listener.heard((e) => e.kind === "live" && e.text === "Rückgängig gemacht: 2 Kontakte gelöscht", "the undo, told");
  } finally {
    listener.end();
    await app.quit();
    await app.cleanUp();
  }
});

const twoOfOne = "Vorname;Nachname;E-Mail;Telefon\r\nCarla;Weiß;carla@example.de;040 1\r\nCarla;Weiß;carla@example.de;040 2\r\nDora;Lind;dora@example.de;040 3\r\n";

test("the import's report is described by its lines and first focused on OK; after the last report the focus stays on the page", async () => {
  const folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-focus-"));
  const file = path.join(folder, "liste.csv");
  await writeFile(file, twoOfOne);
  const app = await startApp({ accessibility: true, files: { "data.json": book(2) } });
  const listener = await listenToEvents(app);
  try {
    await app.script("location.hash = '#/settings'");
    const input = await app.waitForElement('[data-tour="settings-csv"] input[type="file"]');
    await input.sendKeys(file);
    const report = await listener.heard((e) => e.kind === "focus" && e.name === "OK" && e.dialog != null, "the report, focused on OK");
    const lines = /** @type {string[]} */ (await app.script('return [...document.querySelectorAll("[role=dialog] p")].map((p) => p.textContent)'));
    for (const line of lines) assert.ok(report.dialog?.description.includes(line), `the description ${JSON.stringify(report.dialog)} holds ${line}`);
    await app.pressKeys("Return");

    // The queue: the fields' choices, and the review's own buttons.
    await app.waitForXpath('//*[@role="radiogroup" and @aria-label="Telefon"]//input[@type="radio"]');
    await tabTo(app, '//button[normalize-space()="Zu einem Eintrag zusammenlegen"]');
    await app.pressKeys("Return");
    const closing = await listener.heard((e) => e.kind === "focus" && e.name === "OK" && e.dialog?.name === "Alles geklärt", "the closing report");
    assert.ok((closing.dialog?.description ?? "") !== "", `the closing report is described: ${JSON.stringify(closing)}`);
    await app.pressKeys("Return");
    await waitUntil(async () => (await app.script('return document.querySelector("[role=dialog]") === null')) === true, { message: "the report closed" });
    await namedFocus(app, "OK on the last report");
  } finally {
    listener.end();
    await app.quit();
    await app.cleanUp();
    await rm(folder, { recursive: true, force: true });
  }
});

/** The window's picture around an element, padded for its ring, once it
 * stands still (a control's ring comes in a 200 ms transition).
 * @param {import("./harness.mjs").App} app @param {import("selenium-webdriver").WebElement} element @param {string} file */
async function pictureAround(app, element, file) {
  const box = /** @type {{ x: number, y: number, w: number, h: number }} */ (
    await app.script("const r = arguments[0].getBoundingClientRect(); return { x: Math.round(r.left) - 6, y: Math.round(r.top) - 6, w: Math.round(r.width) + 12, h: Math.round(r.height) + 12 };", element)
  );
  const whole = `${file}.whole.png`;
  const before = `${file}.before.png`;
  const take = async (/** @type {string} */ to) => {
    await app.framesDrawn(2);
    await writeFile(whole, Buffer.from(await app.requireDriver().takeScreenshot(), "base64"));
    await run("convert", [whole, "-crop", `${box.w}x${box.h}+${box.x}+${box.y}`, "+repage", "-depth", "8", to]);
  };
  await take(before);
  await waitUntil(
    async () => {
      await take(file);
      const same = await run("compare", ["-metric", "AE", before, file, "null:"]).then(
        () => true,
        () => false,
      );
      if (!same) await run("cp", [file, before]);
      return same;
    },
    { message: "the picture to stand still" },
  );
}

/** The pixels of a picture, row by row, and its width. @param {string} file */
async function pixelsOf(file) {
  const { stdout } = await run("convert", [file, "-depth", "8", "txt:-"], { maxBuffer: 64 * 1024 * 1024 });
  const found = stdout
    .split("\n")
    .map((line) => /^(\d+),(\d+):\s*\((\d+),(\d+),(\d+)/.exec(line))
    .filter((match) => match !== null);
  const width = Math.max(...found.map((match) => Number(match[1]))) + 1;
  return { width, pixels: found.map((match) => [Number(match[3]), Number(match[4]), Number(match[5])]) };
}

/** @param {number[]} rgb */
function luminance([r, g, b]) {
  const channel = (/** @type {number} */ c) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

/** @param {number[]} a @param {number[]} b */
function contrast(a, b) {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

test("every kind of control shows a focus ring of 3:1 against what it covers", async () => {
  const folder = await mkdtemp(path.join(os.tmpdir(), "pellavo-ring-"));
  const file = path.join(folder, "liste.csv");
  await writeFile(file, twoOfOne);
  const app = await startApp({ files: { "data.json": book(30) } });
  try {
    /** @param {string} kind @param {string} xpath */
    const ringOf = async (kind, xpath) => {
      const element = /** @type {import("selenium-webdriver").WebElement} */ (await tabTo(app, xpath));
      const focused = path.join(folder, `${kind}-focused.png`);
      await pictureAround(app, element, focused);
      await app.script("arguments[0].blur()", element);
      const plain = path.join(folder, `${kind}-plain.png`);
      await pictureAround(app, element, plain);
      const [{ width, pixels: on }, { pixels: off }] = await Promise.all([pixelsOf(focused), pixelsOf(plain)]);
      assert.equal(on.length, off.length, `${kind}: two pictures of one size`);
      const changed = on.filter((pixel, i) => pixel.some((value, c) => Math.abs(value - off[i][c]) > 8));
      // A ring pixel stands out 3:1 from what was there, or from the white
      // gap the ring keeps around its control (on a button's own glow).
      const near = (/** @type {number} */ i) => {
        const [x, y] = [i % width, Math.floor(i / width)];
        const found = [];
        for (let dy = -3; dy <= 3; dy++) for (let dx = -3; dx <= 3; dx++) found.push(on[(y + dy) * width + x + dx] ?? on[i]);
        return found;
      };
      const strong = on.filter((pixel, i) => contrast(pixel, off[i]) >= 3 || (contrast(pixel, off[i]) > 1.5 && near(i).some((other) => contrast(pixel, other) >= 3 && luminance(other) > 0.9)));
      // A ring of 2 px around even a 16 px box changes well over 100 pixels.
      assert.ok(strong.length >= 100, `${kind}: ${strong.length} of ${changed.length} changed pixels at 3:1 (${folder})`);
    };
    await ringOf("row tick box", '//input[@aria-label="Person 03 auswählen"]');
    await ringOf("header tick box", '//input[@aria-label="Alle sichtbaren Kontakte auswählen"]');
    await ringOf("link", '//a[@href="#/contacts/c03"]');
    await ringOf("button", '//button[@data-tour="new-contact"]');
    await ringOf("text field", '//input[@type="search"]');

    await app.script("location.hash = '#/settings'");
    const input = await app.waitForElement('[data-tour="settings-csv"] input[type="file"]');
    await input.sendKeys(file);
    await app.waitForXpath('//*[@role="dialog"]//button[normalize-space()="OK"]', 60_000);
    await app.pressKeys("Return");
    // Tab reaches a group of radios on its chosen one.
    await app.script('[...document.querySelectorAll("[role=radiogroup][aria-label=Telefon] input[type=radio]")].find((radio) => radio.checked).setAttribute("data-ring", "")');
    await ringOf("radio", "//input[@data-ring]");
  } finally {
    await app.quit();
    await app.cleanUp();
    await rm(folder, { recursive: true, force: true });
  }
});
