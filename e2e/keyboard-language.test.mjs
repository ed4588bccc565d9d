// Keyboard and language in the real program: dialogs keep the focus with
// real key events, a long list keeps it on its row wherever it scrolls, the
// interface stays German on a machine without a German locale, and the
// list's actions hit exactly what the user chose and saw.

import assert from "node:assert/strict";
import { test } from "node:test";
import { By, Key } from "selenium-webdriver";
import { startApp, waitUntil } from "./harness.mjs";

const stamp = "2024-05-01T08:00:00.000Z";

/** @param {string} id @param {string} firstName */
function contact(id, firstName) {
  return { id, firstName, lastName: "", archived: false, createdAt: stamp, updatedAt: stamp };
}

/** @param {string} id @param {string} name @param {string[]} contactIds */
function group(id, name, contactIds) {
  return { id, name, color: "teal", contactIds, createdAt: stamp, updatedAt: stamp };
}

/** @param {{ contacts: unknown[], groups?: unknown[] }} parts */
function databaseFile(parts) {
  return JSON.stringify({ version: 3, groups: [], events: [], distinctPersons: [], ...parts });
}

/** @param {import("./harness.mjs").App} app @param {string} label */
async function dialogInput(app, label) {
  return app.waitForXpath(`//*[@role="dialog" or @role="alertdialog"]//label[normalize-space()=${JSON.stringify(label)}]/following-sibling::input`);
}

/** @param {import("./harness.mjs").App} app @param {string} text */
async function clickDialogButton(app, text) {
  await (await app.waitForXpath(`//*[@role="dialog" or @role="alertdialog"]//button[normalize-space()=${JSON.stringify(text)}]`)).click();
}

/** @param {import("./harness.mjs").App} app */
async function openNewContact(app) {
  await (await app.waitForElement('[data-tour="new-contact"]')).click();
  return dialogInput(app, "Vorname");
}

/** What has the focus: its accessible label or text, and whether it lies in the dialog.
 * @param {import("./harness.mjs").App} app */
async function focused(app) {
  return /** @type {{ name: string, inDialog: boolean }} */ (
    await app.script(`const active = document.activeElement;
      return { name: active.getAttribute("aria-label") || active.textContent.trim(), inDialog: Boolean(active.closest('[role="dialog"]')) };`)
  );
}

test("Shift+Tab and Tab go round inside the dialog, with real keys and WebDriver's, and keep what was typed", async () => {
  const app = await startApp({ files: { "data.json": databaseFile({ contacts: [contact("anna", "Anna"), contact("ben", "Ben")] }) } });
  try {
    await (await openNewContact(app)).sendKeys("Nina");
    const toFirst = () => app.script('document.querySelector(\'[role="dialog"] button[aria-label="Schließen"]\').focus()');
    const ways = [
      // X key events: WebKitGTK reports Shift+Tab as key "Unidentified", code "Tab".
      { name: "X keys", shiftTab: () => app.pressKeys("shift+Tab"), tab: () => app.pressKeys("Tab") },
      {
        name: "WebDriver keys",
        shiftTab: async () => (await app.requireDriver().switchTo().activeElement()).sendKeys(Key.chord(Key.SHIFT, Key.TAB)),
        tab: async () => (await app.requireDriver().switchTo().activeElement()).sendKeys(Key.TAB),
      },
    ];
    for (const way of ways) {
      await toFirst();
      await way.shiftTab();
      await waitUntil(async () => (await focused(app)).name === "Kontakt anlegen", { message: `${way.name}: Shift+Tab to the last control` });
      await way.tab();
      await waitUntil(async () => (await focused(app)).name === "Schließen", { message: `${way.name}: Tab back to the first` });
      // And once round backwards, every step inside.
      const steps = /** @type {number} */ (
        await app.script('return [...document.querySelectorAll(\'[role="dialog"] button, [role="dialog"] input:not([type=file])\')].length')
      );
      for (let i = 0; i < steps; i++) {
        await way.shiftTab();
        assert.equal((await focused(app)).inDialog, true, `${way.name}: step ${i + 1} left the dialog`);
      }
    }
    assert.equal(await (await dialogInput(app, "Vorname")).getAttribute("value"), "Nina");
    assert.equal(await app.script("return location.hash"), "#/contacts");
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("without a German locale the date field and the e-mail check are German", async () => {
  const app = await startApp({
    env: { LANG: "C.UTF-8", LC_ALL: "C.UTF-8", LANGUAGE: "" },
    files: { "data.json": databaseFile({ contacts: [] }) },
  });
  try {
    assert.deepEqual(await app.script("return [navigator.language, new Intl.DateTimeFormat().resolvedOptions().locale]"), ["de-DE", "de-DE"]);
    await (await openNewContact(app)).sendKeys("Nina");
    await (await dialogInput(app, "E-Mail")).sendKeys("nina");

    // The date field's parts come in the language's order: in German the
    // day first, then the month. Only the day set is a date typed in part.
    const birthday = await dialogInput(app, "Geburtstag");
    await birthday.click();
    await birthday.sendKeys(Key.ARROW_UP);
    await clickDialogButton(app, "Kontakt anlegen");
    await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//p[normalize-space()="Gib eine gültige E-Mail-Adresse ein, z. B. name@beispiel.de."]');
    await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//p[normalize-space()="Gib das Datum vollständig ein: Tag, Monat und Jahr."]');
    assert.equal(await app.script("return document.activeElement.type"), "email", "the e-mail field has the focus");

    await birthday.click();
    await app.requireDriver().actions().sendKeys(Key.ARROW_RIGHT, Key.ARROW_UP, Key.ARROW_UP, Key.ARROW_RIGHT, Key.ARROW_UP).perform();
    assert.equal(await birthday.getAttribute("value"), "0001-02-01");
    await (await dialogInput(app, "E-Mail")).sendKeys("@example.de");
    await clickDialogButton(app, "Kontakt anlegen");
    const db = await app.waitForSavedDatabase((db) => db.contacts.length === 1, "the new contact");
    assert.deepEqual([db.contacts[0].email, db.contacts[0].birthday], ["nina@example.de", "0001-02-01"]);
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("of two groups named Verein only the ticked one gains the contacts", async () => {
  const app = await startApp({
    files: {
      "data.json": databaseFile({
        contacts: [contact("anna", "Anna"), contact("ben", "Ben")],
        groups: [group("v1", "Verein", []), group("v2", "Verein", [])],
      }),
    },
  });
  try {
    await (await app.waitForElement('[data-tour="bulk-select"] input')).click();
    await (await app.waitForXpath('//button[normalize-space()="Zu Gruppe"]')).click();
    await app.waitForXpath('//*[@role="dialog" or @role="alertdialog"]//h2[normalize-space()="2 Kontakte zu Gruppen hinzufügen"]');
    const rows = await app.requireDriver().findElements(By.xpath('//*[@role="dialog" or @role="alertdialog"]//button[@role="checkbox"][contains(., "Verein")]'));
    assert.equal(rows.length, 2);
    await rows[1].click();
    await clickDialogButton(app, "Hinzufügen");
    const db = await app.waitForSavedDatabase((db) => db.groups.some((/** @type {any} */ g) => g.contactIds.length > 0), "the added members");
    assert.deepEqual(
      db.groups.map((/** @type {any} */ g) => [g.id, g.contactIds]),
      [["v1", []], ["v2", ["anna", "ben"]]],
    );
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("a row opened right after a scroll brings the list back at that offset", async () => {
  const contacts = Array.from({ length: 450 }, (_, i) => contact(`c${String(i).padStart(3, "0")}`, `P${String(i).padStart(3, "0")}`));
  const app = await startApp({ files: { "data.json": databaseFile({ contacts }) } });
  try {
    await app.waitForElement('tr[data-contact-id="c010"]');
    // Scroll and open a row the scroll brought into view in one go, before
    // the scroll's event can have come (so within the rows the list drew
    // for the top of the page).
    const opened = /** @type {{ offset: number, id: string }} */ (
      await app.script(`const main = document.querySelector("main");
        main.scrollTop = 600;
        const view = main.getBoundingClientRect();
        const row = [...document.querySelectorAll("tr[data-contact-id]")].find((tr) => tr.getBoundingClientRect().top > view.top + view.height / 2);
        row.querySelector("a").click();
        return { offset: main.scrollTop, id: row.dataset.contactId };`)
    );
    assert.equal(opened.offset, 600);
    await app.waitForElement('[data-tour="contact-card"]');
    await (await app.waitForXpath('//a[normalize-space()="Alle Kontakte"]')).click();
    await app.waitForElement(`tr[data-contact-id="${opened.id}"]`);
    await waitUntil(async () => (await app.script('return document.querySelector("main").scrollTop')) === 600, {
      message: "the list at its offset again",
    });
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});

test("a focused tick box of 5,000 rows keeps the focus through a scroll to the end and back: Space ticks it, Tab and Enter open it from afar", async () => {
  const contacts = Array.from({ length: 5000 }, (_, i) => contact(`c${String(i).padStart(4, "0")}`, `P${String(i).padStart(4, "0")}`));
  const app = await startApp({ files: { "data.json": databaseFile({ contacts }) } });
  try {
    await (await app.waitForXpath('//button[normalize-space()="Alle anzeigen"]')).click();
    await waitUntil(async () => (await app.script('return document.querySelector("table").getAttribute("aria-rowcount")')) === "5001", {
      message: "all 5,000 rows shown",
    });
    // The click scrolled down to the paging line.
    await app.script('document.querySelector("main").scrollTop = 0');
    const box = await app.waitForXpath('//tr[@data-contact-id="c0010"]//input[normalize-space(@aria-label)="P0010 auswählen"]');
    await app.script("arguments[0].focus()", box);
    /** What has the focus: its element's name and its row. */
    const focused = () => app.script('const active = document.activeElement; return `${active.tagName} ${active.closest("tr")?.dataset.contactId}`');
    /** @param {string} where @param {string} rowId */
    const scrollTo = async (where, rowId) => {
      await app.script(`const main = document.querySelector("main"); main.scrollTop = ${where === "end" ? "main.scrollHeight" : "0"}`);
      await app.waitForElement(`tr[data-contact-id="${rowId}"]`);
      assert.equal(await focused(), "INPUT c0010", `the tick box keeps the focus at the ${where}`);
    };

    await scrollTo("end", "c4999");
    await scrollTo("top", "c0000");
    await app.pressKeys("space");
    await app.waitForXpath('//span[normalize-space()="1 ausgewählt"]');
    assert.equal(await box.isSelected(), true);

    await scrollTo("end", "c4999");
    await app.pressKeys("Tab");
    await waitUntil(async () => (await focused()) === "A c0010", { message: "Tab to the row's own link" });
    await app.pressKeys("Return");
    const card = await app.waitForElement('[data-tour="contact-card"]');
    assert.equal(await (await card.findElement(By.css("h1"))).getText(), "P0010");
  } finally {
    await app.quit();
    await app.cleanUp();
  }
});
