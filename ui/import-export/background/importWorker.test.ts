import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Database } from "../../model";
import { contact, database, group } from "../../model/testing/records";
import { importResults, readImportFile } from "../import";
import { importFile, unreadableFile, workbookBytes } from "../import/testing/fixtures";
import { planImport } from "../planner";
import { BookMirror } from "./bookMirror";
import { ImportWorker } from "./importWorker";
import type { BookEdit, ToWorker } from "./protocol";
import { InlineWorker, installInlineWorker } from "./testing/inlineWorker";

const now = "2025-06-01T08:00:00.000Z";

// Some of these read and plan a few thousand rows twice, which takes a
// loaded machine a while.

let uninstall: () => void;
beforeEach(() => {
  uninstall = installInlineWorker();
});
afterEach(() => uninstall());

const anna = contact("anna", { firstName: "Anna", lastName: "Berg", email: "anna@example.org" });
const book = database({ contacts: [anna, contact("ben", { firstName: "Ben", lastName: "Kurz" })] });

/** A CSV list of `count` people, the first of them Anna Berg as stored. */
function list(count: number): string {
  const rows = ["Vorname;Nachname;E-Mail", "Anna;Berg;anna@example.org"];
  for (let i = 1; i < count; i++) rows.push(`Person;Nummer${i};p${i}@example.org`);
  return rows.join("\n");
}

/** The book's edits the page sent to the worker. */
function sentEdits(): BookEdit[] {
  const posted = vi.mocked(InlineWorker.prototype.postMessage).mock.calls.map(([message]) => message as ToWorker);
  return posted.flatMap((message) => (message.type === "book" ? message.edits : []));
}

describe("ImportWorker", () => {
  it("reads and plans in the worker what reading and planning here would give", async () => {
    const files = [
      importFile("liste.csv", list(2100), "text/csv"),
      importFile("chor.xlsx", workbookBytes([["Chor", [["Vorname", "Nachname"], ["Clara", "Yilmaz"]]]])),
      unreadableFile("kaputt.csv", "Datei weg"),
    ];
    const worker = new ImportWorker();
    const rows: number[] = [];
    const summary = await worker.read(files, (read) => rows.push(read));
    expect(rows.at(-1)).toBe(2101);
    expect(summary).toMatchObject({ ask: false, all: ["1:0"], fileCount: 3, workbooksOnly: false });
    expect(summary.options).toEqual([
      { key: "1:0", fileName: "chor.xlsx", sheetName: "Chor", rowCount: 1, contactCount: 1, examples: ["Clara Yilmaz"], groupName: "Chor" },
    ]);

    const outcome = await worker.plan(book, summary.all, now);
    const here = importResults(await Promise.all(files.map((file) => readImportFile(file))), new Set(summary.all));
    const plan = planImport(book.contacts, here.contacts, book.distinctPersons, now, { groups: book.groups });
    expect(outcome.report).toEqual({
      title: "Import abgeschlossen",
      lines: ["2100 Kontakte neu angelegt.", "1 schon vorhanden — nichts Neues.", ...here.lines],
      problems: ["„kaputt.csv“ konnte nicht gelesen werden: Datei weg"],
    });
    // The new contacts come made, with ids of their own and the plan's time.
    const made = outcome.prepared?.contacts ?? [];
    expect(made.map(({ contact: { id: _id, createdAt: _created, updatedAt: _updated, ...fields }, groups }) => ({ contact: fields, groups }))).toEqual(
      plan.ready.map(({ contact, groups }) => ({ contact, groups })),
    );
    expect(new Set(made.map(({ contact }) => contact.id)).size).toBe(2100);
    expect(made.every(({ contact }) => contact.createdAt === now && contact.updatedAt === now)).toBe(true);
    expect(outcome.prepared).toMatchObject({ enrich: [], now });
    expect(outcome.pending).toEqual([]);
  }, 30_000);

  it("sends the worker only the records that changed since the last plan", async () => {
    vi.spyOn(InlineWorker.prototype, "postMessage");
    const worker = new ImportWorker();
    const summary = await worker.read([importFile("a.csv", "Vorname;Nachname;Ort\nBen;Kurz;Kiel\n")], () => {});
    const first = await worker.plan(book, summary.all, now);
    expect(first.prepared?.enrich.map((e) => e.targetId)).toEqual(["ben"]);
    expect(first.prepared?.filled).toEqual([["ben", { ...book.contacts[1], city: "Kiel", updatedAt: now }]]);

    // Ben has moved to Kiel since, and joined the choir.
    const changed: Database = {
      ...book,
      contacts: [anna, contact("ben", { firstName: "Ben", lastName: "Kurz", city: "Kiel" }), contact("cara")],
      groups: [group("g", "Chor", ["ben"])],
    };
    const before = sentEdits().length;
    const second = await worker.plan(changed, summary.all, now);
    expect(second.prepared).toMatchObject({ contacts: [], enrich: [] });
    expect(second.report.lines[1]).toBe("1 schon vorhanden — nichts Neues.");
    const inserted = sentEdits()
      .slice(before)
      .flatMap((edit): { id: string }[] => (edit.part === "distinctPersons" ? [] : JSON.parse(edit.records)));
    expect(inserted.map((record) => record.id)).toEqual(["ben", "cara", "g"]);
  });

  it("fails the running request when the worker breaks, and starts a new one for the next import", async () => {
    const worker = new ImportWorker();
    InlineWorker.breakOnNextMessage = "kaputt";
    await expect(worker.read([importFile("a.csv", list(3))], () => {})).rejects.toThrow(
      "Der Import ist im Hintergrund abgebrochen: kaputt",
    );
    expect(InlineWorker.made[0].terminated).toBe(true);

    const summary = await worker.read([importFile("a.csv", list(3))], () => {});
    expect(InlineWorker.made).toHaveLength(2);
    expect((await worker.plan(book, summary.all, now)).prepared?.contacts).toHaveLength(2);
  });

  it("fails the plan when the worker's copy of the book cannot take an edit, and starts a new worker for the next import", async () => {
    const worker = new ImportWorker();
    const summary = await worker.read([importFile("a.csv", list(3))], () => {});
    vi.spyOn(BookMirror.prototype, "apply").mockImplementationOnce(() => {
      throw new Error("kaputt");
    });
    await expect(worker.plan(book, summary.all, now)).rejects.toThrow("Die Kontakte ließen sich nicht an den Import übergeben: kaputt");
    expect(InlineWorker.made[0].terminated).toBe(true);

    const again = await worker.read([importFile("a.csv", list(3))], () => {});
    expect(InlineWorker.made).toHaveLength(2);
    expect((await worker.plan(book, again.all, now)).prepared?.contacts).toHaveLength(2);
  });

  it("refuses to plan files that a worker started since never read", async () => {
    const worker = new ImportWorker();
    const summary = await worker.read([importFile("a.csv", list(3))], () => {});
    worker.release();
    await expect(worker.plan(book, summary.all, now)).rejects.toThrow("Wähle die Dateien bitte noch einmal.");
  });

  it("ends the worker once the plan of files of the bound's size is in, and plans those files no more", async () => {
    const text = list(3);
    const size = new TextEncoder().encode(text).length;
    for (const [bound, released] of [
      [size + 1, false],
      [size, true],
    ] as const) {
      InlineWorker.made.length = 0;
      const worker = new ImportWorker(60_000, bound);
      const summary = await worker.read([importFile("a.csv", text)], () => {});
      const outcome = await worker.plan(book, summary.all, now);
      expect(outcome.prepared?.contacts.map(({ contact }) => contact.lastName)).toEqual(["Nummer1", "Nummer2"]);
      expect(outcome.filesReleased === true).toBe(released);
      expect(InlineWorker.made.map((made) => made.terminated)).toEqual([released]);
      const again = worker.plan(book, summary.all, now);
      if (released) await expect(again).rejects.toThrow("Wähle die Dateien bitte noch einmal.");
      else expect((await again).prepared?.contacts).toHaveLength(2);
      worker.release();
    }
  });

  it("ends the worker once released, after the import that runs", async () => {
    const worker = new ImportWorker();
    await worker.run(async () => {
      const summary = await worker.read([importFile("a.csv", list(3))], () => {});
      worker.release();
      expect(InlineWorker.made[0].terminated).toBe(false);
      await worker.plan(book, summary.all, now);
    });
    expect(InlineWorker.made[0].terminated).toBe(true);
  });

  it("has the book ahead, and a plan against it sends only what changed since", async () => {
    vi.spyOn(InlineWorker.prototype, "postMessage");
    const large = database({ contacts: Array.from({ length: 3000 }, (_, i) => contact(`c${i}`, { firstName: "P", lastName: `N${i}` })) });
    const worker = new ImportWorker();
    worker.prepare(large);
    const summary = await worker.read([importFile("a.csv", "Vorname;Nachname;Ort\nP;N2500;Ulm\n")], () => {});
    // The whole book goes without any plan asking for it.
    const sentContacts = () => sentEdits().reduce((sum, edit) => sum + (edit.part === "contacts" ? JSON.parse(edit.records).length : 0), 0);
    await vi.waitFor(() => expect(sentContacts()).toBe(3000));
    const sentAhead = sentEdits().length;

    // Changed since it went.
    const moved = { ...large.contacts[2500], city: "Ulm" };
    const changed = { ...large, contacts: large.contacts.map((c, i) => (i === 2500 ? moved : c)) };
    const plan = await worker.plan(changed, summary.all, now);
    // Found as stored now, in Ulm: nothing to add.
    expect(plan.prepared).toMatchObject({ contacts: [], enrich: [] });
    expect(plan.report.lines).toContain("1 schon vorhanden — nichts Neues.");
    expect(sentEdits().slice(sentAhead).flatMap((edit) => (edit.part === "contacts" ? JSON.parse(edit.records) : []))).toEqual([moved]);
  });

  it("sends no copy ahead of a book too full to take any list's rows", async () => {
    vi.spyOn(InlineWorker.prototype, "postMessage");
    const full = database({ contacts: Array.from({ length: 250_000 }, (_, i) => contact(`c${i}`)) });
    const worker = new ImportWorker();
    worker.prepare(full);
    // By the time a read has gone there and back, a copy would be on its way.
    await worker.read([importFile("a.csv", list(3))], () => {}, full.contacts.length);
    expect(sentEdits()).toEqual([]);
  });

  it("an edit sent while the book still goes ahead waits for it", async () => {
    const large = database({ contacts: Array.from({ length: 3000 }, (_, i) => contact(`c${i}`, { firstName: "P", lastName: `N${i}` })) });
    const worker = new ImportWorker();
    worker.prepare(large);
    const summary = await worker.read([importFile("a.csv", "Vorname;Nachname\nP;N2999\nNeu;Person\n")], () => {});
    const fewer = { ...large, contacts: large.contacts.slice(1000) };
    const plan = await worker.plan(fewer, summary.all, now);
    expect(plan.prepared?.contacts.map(({ contact }) => contact.lastName)).toEqual(["Person"]);
  });

  it("gives back the worker and its copy once no import has run for a while", async () => {
    const worker = new ImportWorker(20);
    await worker.run(async () => {
      const summary = await worker.read([importFile("a.csv", list(3))], () => {});
      await worker.plan(book, summary.all, now);
    });
    expect(InlineWorker.made[0].terminated).toBe(false);
    await vi.waitFor(() => expect(InlineWorker.made[0].terminated).toBe(true));
  });

  it("keeps the worker asked to go later when it is prepared again meanwhile, and ends it once asked again", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    try {
      const worker = new ImportWorker(1000);
      worker.prepare(book);
      worker.releaseLater();
      worker.prepare(book);
      await vi.advanceTimersByTimeAsync(5000);
      expect(InlineWorker.made.map((made) => made.terminated)).toEqual([false]);
      worker.releaseLater();
      await vi.advanceTimersByTimeAsync(5000);
      expect(InlineWorker.made.map((made) => made.terminated)).toEqual([true]);
    } finally {
      vi.useRealTimers();
    }
  });
});
