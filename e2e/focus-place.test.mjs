// A keyboard user's place in long lists of the real program: the picker
// keeps the focused row in its box, a removed member hands the focus on,
// the way back from a contact lands on its row, and the tour's card never
// covers what it points at.

import assert from "node:assert/strict";
import { test } from "node:test";
import { By, Key } from "selenium-webdriver";
import { sleep, startApp, waitUntil } from "./harness.mjs";

const stamp = "2024-05-01T08:00:00.000Z";
const count = 5000;
const pad = (/** @type {number} */ i) => String(i).padStart(4, "0");
const contacts = Array.from({ length: count }, (_, i) => ({
  id: `c${pad(i)}`,
  firstName: "Person",
  lastName: pad(i),
  email: `p${pad(i)}@example.org`,
  archived: false,
  createdAt: stamp,
  updatedAt: stamp,
}));

/** @param {{ id: string, name: string, contactIds: string[] }[]} groups */
function databaseFile(groups = []) {
  const full = groups.map((group) => ({ color: "teal", createdAt: stamp, updatedAt: stamp, ...group }));
  return JSON.stringify({ version: 3, contacts, groups: full, events: [], distinctPersons: [] });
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
    const saved = await app.waitForSavedDatabase((db) => db.groups[0].contactIds.length === count - 2, "two members removed");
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

/** The card's and the spotlight's boxes once both have stood still over a
 * few frames (they glide 300 ms, and the page may scroll smoothly first).
 * @param {import("./harness.mjs").App} app */
async function settledTourBoxes(app) {
  const read = () =>
    app.script(`const card = document.querySelector('[role="dialog"]:has([aria-label="Rundgang beenden"])');
      const spot = document.querySelector('[data-testid="tour-spotlight"]');
      const box = (element) => { const r = element.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom].map(Math.round); };
      return JSON.stringify({ card: card && box(card), spot: spot && box(spot), step: card && card.textContent.match(/Schritt \\d+ von \\d+/)[0] });`);
  let last = "";
  return waitUntil(
    async () => {
      await app.framesDrawn(3);
      await sleep(150);
      const now = String(await read());
      const same = now === last;
      last = now;
      return same ? JSON.parse(now) : null;
    },
    { message: "the tour's card to stand still" },
  );
}

for (const size of [
  { width: 900, height: 600 },
  { width: 1280, height: 800 },
]) {
  test(`the tour's card at ${size.width} × ${size.height} never covers its step's highlighted element`, async () => {
    const app = await startApp({ welcome: true });
    try {
      await app.requireDriver().manage().window().setRect(size);
      await waitUntil(
        async () => {
          const inner = /** @type {{ width: number, height: number }} */ (await app.invoke("plugin:window|inner_size"));
          return inner.width === size.width && inner.height === size.height;
        },
        { message: `the window at ${size.width} × ${size.height}` },
      ).catch(async (error) => {
        throw new Error(`${error.message}: it is ${JSON.stringify(await app.invoke("plugin:window|inner_size"))}, the page ${await app.script("return innerWidth + ' × ' + innerHeight")}`);
      });
      await app.clickWhenReady('//button[starts-with(normalize-space(), "Erst mal mit Beispieldaten")]');
      await app.waitForXpath('//*[@aria-label="Rundgang beenden"]');
      const seen = [];
      for (let step = 0; step < 20; step++) {
        const boxes = await settledTourBoxes(app);
        seen.push(boxes.step);
        if (boxes.spot) {
          // The ring reaches 3 px beyond the spotlight's box.
          const [sl, st, sr, sb] = [boxes.spot[0] - 3, boxes.spot[1] - 3, boxes.spot[2] + 3, boxes.spot[3] + 3];
          const [cl, ct, cr, cb] = boxes.card;
          const apart = cr <= sl || cl >= sr || cb <= st || ct >= sb;
          assert.ok(apart, `${boxes.step}: the card ${JSON.stringify(boxes.card)} over the highlight ${JSON.stringify(boxes.spot)}`);
          assert.ok(cl >= 0 && ct >= 0 && cr <= size.width && cb <= size.height, `${boxes.step}: the card inside the window`);
        }
        const [finish] = await app.requireDriver().findElements(By.xpath('//button[normalize-space()="Fertig"]'));
        if (finish) break;
        // The tour's own key: a lowered card may hold its buttons below its fold.
        await pressOnFocused(app, Key.ARROW_RIGHT);
        await waitUntil(async () => (await settledTourBoxes(app)).step !== boxes.step, { message: `the step after ${boxes.step}` });
      }
      assert.equal(seen.at(-1), "Schritt 15 von 15", `the steps seen: ${seen.join(", ")}`);
    } finally {
      await app.quit();
      await app.cleanUp();
    }
  });
}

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
