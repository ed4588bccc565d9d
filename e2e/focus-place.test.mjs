// A keyboard user's place in long lists of the real program: the picker
// keeps the focused row in its box, a removed member hands the focus on,
// the way back from a contact lands on its row, and the tour's card fits
// every window beside what it points at, its buttons in reach of a click.

import assert from "node:assert/strict";
import { test } from "node:test";
import { Key, Origin } from "selenium-webdriver";
import { databaseText, numberedContacts, sleep, STAMP, startApp, waitUntil } from "./harness.mjs";

const contacts = numberedContacts(5000, { email: true });

/** @param {{ id: string, name: string, contactIds: string[] }[]} groups */
function databaseFile(groups = []) {
  return databaseText(
    contacts,
    groups.map((group) => ({ color: "teal", createdAt: STAMP, updatedAt: STAMP, ...group })),
  );
}

/** @param {import("./harness.mjs").App} app */
async function pressOnFocused(app, /** @type {string} */ key) {
  await (await app.requireDriver().switchTo().activeElement()).sendKeys(key);
}

/** What has the focus: its label, and where its row stands against the box it scrolls in.
 * @param {import("./harness.mjs").App} app @param {string} boxScript the scroll box, from `active` */
async function focusedPlace(app, boxScript) {
  return /** @type {{ label: string, inList: boolean, rowTop: number, rowBottom: number, boxTop: number, boxBottom: number }} */ (
    await app.script(`const active = document.activeElement;
      const row = active.closest("li, tr");
      const box = ${boxScript};
      if (!row || !box) return { label: active.getAttribute("aria-label") || active.textContent.trim(), inList: false };
      const r = row.getBoundingClientRect(), b = box.getBoundingClientRect();
      return { label: active.getAttribute("aria-label") || row.textContent.trim(), inList: true,
        rowTop: r.top, rowBottom: r.bottom, boxTop: b.top, boxBottom: b.top + box.clientHeight };`)
  );
}

test("Tab through the contact picker keeps the focused row inside the list box, and Space ticks that row", async () => {
  const app = await startApp({ files: { "data.json": databaseFile([{ id: "g1", name: "Chor", contactIds: ["c0000"] }]) } });
  try {
    await app.script("location.hash = '#/groups/g1'");
    await app.clickWhenReady('//button[normalize-space()="Mitglieder hinzufügen"]');
    await app.waitForXpath('//*[@role="dialog"]//input[@type="checkbox"]');
    const box = 'active.closest("[role=dialog]") && active.closest("ul") && active.closest("ul").parentElement';
    const dialogBody = () => app.script('return document.querySelector("[role=dialog] .overflow-y-auto").scrollTop');
    let deepest = "";
    for (let tab = 0; tab < 40; tab++) {
      await pressOnFocused(app, Key.TAB);
      // Where the row stands once the frames of its scroll are drawn.
      await app.framesDrawn(2);
      const place = await focusedPlace(app, box);
      if (tab === 0) assert.equal(place.inList, true, `the first Tab reaches the list: ${place.label}`);
      if (!place.inList) break;
      assert.ok(place.rowTop >= place.boxTop - 1 && place.rowBottom <= place.boxBottom + 1, `Tab ${tab + 1}: ${JSON.stringify(place)}`);
      deepest = place.label;
    }
    assert.match(deepest, /Person 00(3|4)\d/, `40 Tabs went down the list, to ${deepest}`);
    assert.equal(await dialogBody(), 0, "the dialog itself has not scrolled");

    await pressOnFocused(app, Key.SPACE);
    await app.waitForXpath('//*[@role="dialog"]//span[normalize-space()="1 ausgewählt"]');
    const ticked = await app.script(`const active = document.activeElement;
      return active.checked && active.closest("label").textContent;`);
    assert.match(String(ticked), new RegExp(deepest.split(" ").slice(0, 2).join(" ")));
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("Enter on a member's remove button hands the focus to the next member's at the same scroll", async () => {
  const app = await startApp({ files: { "data.json": databaseFile([{ id: "g1", name: "Alle", contactIds: contacts.map((c) => c.id) }]) } });
  try {
    await app.script("location.hash = '#/groups/g1'");
    await app.waitForXpath('//button[@aria-label="Person 0000 aus Gruppe entfernen"]');
    // Down the list to about its 300th row, then on a member in view.
    await app.script('document.querySelector("main").scrollTop = 300 * 60');
    const button = await app.waitForXpath('//button[@aria-label="Person 0305 aus Gruppe entfernen"]');
    await app.script("arguments[0].focus()", button);
    await app.framesDrawn(2);
    const before = Number(await app.script('return document.querySelector("main").scrollTop'));

    await pressOnFocused(app, Key.ENTER);
    await waitUntil(
      async () => (await app.script("return document.activeElement.getAttribute('aria-label')")) === "Person 0306 aus Gruppe entfernen",
      { message: "the focus on the next member's remove button" },
    );
    assert.equal(await app.script("return document.querySelector('[aria-label=\"Person 0305 aus Gruppe entfernen\"]')"), null);
    const after = Number(await app.script('return document.querySelector("main").scrollTop'));
    assert.ok(Math.abs(after - before) <= 1, `the scroll stayed: ${before} → ${after}`);
    const place = await focusedPlace(app, 'document.querySelector("main")');
    assert.ok(place.rowTop >= place.boxTop && place.rowBottom <= place.boxBottom, `the focused row is in view: ${JSON.stringify(place)}`);

    // Enter again: the next one goes, and the focus goes on.
    await pressOnFocused(app, Key.ENTER);
    await waitUntil(
      async () => (await app.script("return document.activeElement.getAttribute('aria-label')")) === "Person 0307 aus Gruppe entfernen",
      { message: "the focus on the member after that" },
    ).catch(async (error) => {
      const seen = await app.script("const a = document.activeElement; return [a.tagName, a.getAttribute('aria-label'), document.querySelectorAll('[aria-label=\"Person 0306 aus Gruppe entfernen\"]').length]");
      throw new Error(`${error.message}: the focus is on ${JSON.stringify(seen)}`);
    });
    const saved = await app.waitForSavedDatabase((db) => db.groups[0].contactIds.length === contacts.length - 2, "two members removed");
    assert.equal(saved.groups[0].contactIds.includes("c0305"), false);
    assert.equal(saved.groups[0].contactIds.includes("c0306"), false);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("a contact opened from row 190 gives the focus back to that row's link on the way back", async () => {
  const app = await startApp({ files: { "data.json": databaseFile() } });
  try {
    const link = '//a[@href="#/contacts/c0189"]';
    await app.waitForXpath('//a[@href="#/contacts/c0000"]');
    await app.script('document.querySelector("main").scrollTop = 185 * 53');
    await app.script("arguments[0].focus()", await app.waitForXpath(link));
    await pressOnFocused(app, Key.ENTER);
    await app.waitForXpath('//a[normalize-space()="Alle Kontakte"]');

    for (const way of ["Alle Kontakte", "back"]) {
      if (way === "back") {
        await app.clickWhenReady('//a[@href="#/contacts/c0189"]');
        await app.waitForXpath('//a[normalize-space()="Alle Kontakte"]');
        await app.requireDriver().navigate().back();
      } else {
        await (await app.waitForXpath('//a[normalize-space()="Alle Kontakte"]')).sendKeys(Key.ENTER);
      }
      await waitUntil(async () => (await app.script("return document.activeElement.getAttribute('href')")) === "#/contacts/c0189", {
        message: `the focus on row 190's link after ${way}`,
      });
      const place = await focusedPlace(app, 'document.querySelector("main")');
      assert.ok(place.rowTop >= place.boxTop && place.rowBottom <= place.boxBottom, `${way}: the row is in view: ${JSON.stringify(place)}`);
      // Tab goes on from there, to the row's next cells and rows, not from the top.
      await pressOnFocused(app, Key.TAB);
      const next = await app.script("return document.activeElement.closest('tr') && document.activeElement.closest('tr').getAttribute('data-contact-id')");
      assert.equal(next, "c0190");
    }
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

/**
 * @typedef {[number, number, number, number]} Box left, top, right, bottom
 * @typedef {{ name: string, box: Box, hit: boolean }} CardButton
 * @typedef {{ step: string, window: [number, number], card: Box, sideways: string[], buttons: CardButton[],
 *   spot: Box | null, target: Box | null, underSticky: Box[], scrolled: number }} TourView
 */

/** What the tour shows: the card with its buttons (each with whether a
 * click at its middle reaches it), the parts of the card that scroll
 * sideways or stand out of it, the spotlight, the element it highlights and the sticky
 * parts of the page that lie over that element.
 * @param {import("./harness.mjs").App} app @returns {Promise<TourView>} */
async function tourView(app) {
  return JSON.parse(
    String(
      await app.script(`const card = document.querySelector('[role="dialog"]:has([aria-label="Rundgang beenden"])');
        const spot = document.querySelector('[data-testid="tour-spotlight"]');
        const box = (element) => { const r = element.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom].map(Math.round); };
        // A box that scrolls its content sideways, or content that stands out of the card.
        const own = card.getBoundingClientRect();
        const sideways = [card, ...card.querySelectorAll("*")].flatMap((element) => {
          const r = element.getBoundingClientRect();
          const scrolls = getComputedStyle(element).overflowX !== "visible" && element.scrollWidth > element.clientWidth + 1;
          const out = r.width > 0 && (r.left < own.left - 0.5 || r.right > own.right + 0.5);
          return scrolls || out ? [element.tagName + " " + element.scrollWidth + " in " + element.clientWidth + (out ? " out of the card" : "")] : [];
        });
        const buttons = [...card.querySelectorAll("button")].map((button) => {
          const r = button.getBoundingClientRect();
          const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
          return { name: button.getAttribute("aria-label") || button.textContent.trim(), box: box(button), hit: hit !== null && button.contains(hit) };
        });
        // The highlighted element: the anchor whose box the spotlight rings, 8 px around it.
        const ringed = spot && spot.getBoundingClientRect();
        const target = ringed && [...document.querySelectorAll("[data-tour], [data-contact-id]")].find((element) => {
          const r = element.getBoundingClientRect();
          return Math.abs(r.left - 8 - ringed.left) < 1.5 && Math.abs(r.top - 8 - ringed.top) < 1.5 && Math.abs(r.width + 16 - ringed.width) < 1.5 && Math.abs(r.height + 16 - ringed.height) < 1.5;
        });
        const t = target && target.getBoundingClientRect();
        const underSticky = !t ? [] : [...document.querySelectorAll("body *")]
          .filter((element) => !element.contains(target) && getComputedStyle(element).position === "sticky")
          .map((element) => element.getBoundingClientRect())
          .filter((s) => s.width > 0 && s.left < t.right && t.left < s.right && s.top < t.bottom && t.top < s.bottom)
          .map((s) => [s.left, s.top, s.right, s.bottom].map(Math.round));
        return JSON.stringify({ step: card.textContent.match(/Schritt \\d+ von \\d+/)[0], window: [innerWidth, innerHeight], card: box(card),
          sideways, buttons, spot: spot && box(spot), target: target ? box(target) : null, underSticky, scrolled: document.querySelector("main").scrollTop });`),
    ),
  );
}

/** The tour as it stands once the card, the spotlight and the page have stood
 * still over a few frames (the card glides 300 ms, the page scrolls smoothly).
 * @param {import("./harness.mjs").App} app @returns {Promise<TourView>} */
async function settledTourView(app) {
  let last = "";
  return /** @type {Promise<TourView>} */ (waitUntil(
    async () => {
      await app.framesDrawn(3);
      await sleep(150);
      const view = await tourView(app);
      const now = JSON.stringify(view);
      const same = now === last;
      last = now;
      return same ? view : null;
    },
    { message: "the tour's card to stand still" },
  ));
}

/** The window set to `size` through the driver, once the page inside has it.
 * @param {import("./harness.mjs").App} app @param {{ width: number, height: number }} size */
async function resizeWindow(app, size) {
  await app.requireDriver().manage().window().setRect(size);
  await waitUntil(async () => (await app.script("return innerWidth + ' × ' + innerHeight")) === `${size.width} × ${size.height}`, {
    message: `the page at ${size.width} × ${size.height}`,
  }).catch(async (error) => {
    throw new Error(`${error.message}: it is ${await app.script("return innerWidth + ' × ' + innerHeight")}`);
  });
}

/** The card wholly in the window, nothing in it wider than its box, its
 * buttons inside it where a click reaches them, and the highlighted element
 * apart from the card and from under the page's sticky header.
 * @param {TourView} view */
function assertCardFits(view) {
  const [width, height] = view.window;
  const where = `${view.step} at ${width} × ${height}: ${JSON.stringify(view)}`;
  const [cl, ct, cr, cb] = view.card;
  assert.ok(cl >= 0 && ct >= 0 && cr <= width && cb <= height, `the card inside the window; ${where}`);
  assert.deepEqual(view.sideways, [], `nothing in the card scrolls sideways; ${where}`);
  for (const button of view.buttons) {
    const [bl, bt, br, bb] = button.box;
    assert.ok(bl >= cl && bt >= ct && br <= cr && bb <= cb && button.hit, `„${button.name}“ inside the card and in reach; ${where}`);
  }
  assert.ok(view.spot && view.target, `a highlighted element; ${where}`);
  // The rings reach 3 px beyond the spotlight's box.
  const [sl, st, sr, sb] = [view.spot[0] - 3, view.spot[1] - 3, view.spot[2] + 3, view.spot[3] + 3];
  assert.ok(cr <= sl || cl >= sr || cb <= st || ct >= sb, `the card apart from the highlight; ${where}`);
  assert.deepEqual(view.underSticky, [], `no sticky header over the highlighted element; ${where}`);
}

/** A real click of the pointer at the middle of the button in the tour's
 * card, where the user sees it.
 * @param {import("./harness.mjs").App} app @param {CardButton} button */
async function clickAt(app, button) {
  const [left, top, right, bottom] = button.box;
  await app
    .requireDriver()
    .actions({ async: true })
    .move({ x: Math.round((left + right) / 2), y: Math.round((top + bottom) / 2), origin: Origin.VIEWPORT })
    .click()
    .perform();
}

/**
 * Walks the tour through all its steps by clicks on „Weiter“, the window at
 * `sizeAt(step)` on each step, and checks the card on each. Begun with
 * sample data, or with `files` and „Mit meinen Kontakten“ / „Meine Kontakte
 * laden“.
 * @param {(step: number) => { width: number, height: number }} sizeAt
 * @param {{ files?: Record<string, string>, steps?: number }} [options]
 */
async function walkTourAt(sizeAt, { files, steps = 15 } = {}) {
  const app = await startApp({ welcome: true, files });
  try {
    await resizeWindow(app, sizeAt(0));
    await app.clickWhenReady(
      files ? '//button[starts-with(normalize-space(), "Mit meinen Kontakten") or starts-with(normalize-space(), "Meine Kontakte laden")]' : '//button[starts-with(normalize-space(), "Erst mal mit Beispieldaten")]',
    );
    await app.waitForXpath('//*[@aria-label="Rundgang beenden"]');
    const seen = [];
    for (let step = 0; step < 20; step++) {
      if (step > 0) await resizeWindow(app, sizeAt(step));
      const view = await settledTourView(app);
      seen.push(view.step);
      assertCardFits(view);
      const next = view.buttons.find((button) => button.name === "Weiter" || button.name === "Fertig");
      assert.ok(next, `${view.step}: a button to go on`);
      await clickAt(app, next);
      if (next.name === "Fertig") break;
      await waitUntil(async () => (await tourView(app)).step !== view.step, { message: `the step after ${view.step}` });
    }
    assert.equal(seen.at(-1), `Schritt ${steps} von ${steps}`, `the steps seen: ${seen.join(", ")}`);
    await app.waitForXpath('//button[starts-with(normalize-space(), "Los geht")]');
  } finally {
    await app.quit();
    await app.cleanUp();
  }
}

const smallest = { width: 900, height: 600 };
const usual = { width: 1280, height: 800 };

for (const size of [smallest, usual]) {
  test(`the tour's card at ${size.width} × ${size.height} fits beside its step's highlighted element, and „Weiter“ takes a click on every step`, async () => {
    await walkTourAt(() => size);
  });
}

test("the tour's card fits again each time the window is resized during the tour", async () => {
  await walkTourAt((step) => (step % 2 === 0 ? usual : smallest));
});

test("the tour's card at 900 × 600 fits by a group longer than the window, and names longer than a line; and by the first import's section", async () => {
  const long = "Bartholomäusmaximilianfriedrichwilhelm";
  const members = contacts.slice(0, 60).map((contact) => contact.id);
  const own = JSON.stringify({
    version: 3,
    contacts: contacts.slice(0, 60).map((contact, i) => (i === 0 ? { ...contact, firstName: long, lastName: "Aaberg" } : contact)),
    groups: [{ id: "g1", name: `Arbeitsgruppe ${long}`, color: "teal", contactIds: members, createdAt: STAMP, updatedAt: STAMP }],
    events: [],
    distinctPersons: [],
  });
  await walkTourAt(() => smallest, { files: { "data.json": own } });
  await walkTourAt(() => smallest, { files: {}, steps: 10 });
});

test("archiving from the bulk bar leaves the focus on a row the user sees, under the page's header", async () => {
  const app = await startApp({ files: { "data.json": databaseFile() } });
  try {
    await app.waitForXpath('//a[@href="#/contacts/c0000"]');
    await app.script('document.querySelector("main").scrollTop = 100 * 53');
    await (await app.waitForXpath('//input[@aria-label="Person 0105 auswählen"]')).click();
    const archive = await app.waitForXpath('//button[normalize-space()="Archivieren"]');
    await app.script("arguments[0].focus()", archive);
    await pressOnFocused(app, Key.ENTER);
    await app.waitForSavedDatabase((db) => db.contacts.some((/** @type {{ archived: boolean }} */ c) => c.archived), "a contact archived");
    const place = /** @type {{ box: boolean, rowTop: number, headerBottom: number, mainBottom: number }} */ (
      await waitUntil(
        () =>
          app.script(`const active = document.activeElement;
            if (!active.matches('tr input[type="checkbox"]')) return null;
            const row = active.closest("tr").getBoundingClientRect();
            return { box: true, rowTop: row.top, headerBottom: document.querySelector("main header").getBoundingClientRect().bottom,
              mainBottom: document.querySelector("main").getBoundingClientRect().bottom };`),
        { message: "the focus on a row's tick box" },
      )
    );
    assert.ok(place.rowTop >= place.headerBottom - 1 && place.rowTop < place.mainBottom, `the focused row is in view: ${JSON.stringify(place)}`);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});
