import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { contact, database, deepFreeze, event, group } from "../model/testing/records";
import { diffDatabases, entryLine, serializeHistory } from "../history";
import { prepareImport, runNow, type Database, type Enrichment, type PreparedImport } from "../model";
import { archiveContactsSteps, removeContactsSteps } from "./contactChanges";
import { commitImportChange } from "./importChanges";
import { fields } from "./testing/fixtures";
import { freshStore, type FreshStore } from "./testing/freshStore";

// Bulk actions over thousands of contacts are worked out in slices before
// the store takes them; these books are just large enough for that.
const now = "2026-05-04T10:00:00.000Z";
const contactCount = 12_000;
const ids = Array.from({ length: contactCount }, (_, i) => `c${i}`);
const chosen = ids.slice(1000, 4000);

function largeBook(): Database {
  return deepFreeze(
    database({
      contacts: ids.map((id, i) => contact(id, { firstName: `P${i}`, archived: i % 7 === 0 })),
      groups: [group("g1", "Verein", ids.slice(0, 5000)), group("g2", "Chor", ["c5", "c11000"])],
      events: [event("e1", [{ contactId: "c1500" }, { contactId: "c5" }, { groupId: "g2" }])],
    }),
  );
}

let t: FreshStore;
let book: Database;
beforeEach(async () => {
  t = await freshStore(now);
  book = largeBook();
  t.loadedWith(book);
});
afterEach(() => t.close());

const db = () => t.state().db;
/** Runs the slices, the save 400 ms on and the history's writes. */
async function workedOut() {
  await vi.runAllTimersAsync();
  await t.historyWritten();
}

describe("bulk actions over thousands of contacts", () => {
  it.each([
    {
      name: "archive",
      act: () => t.state().bulkArchiveContacts(chosen, true),
      expected: () => runNow(archiveContactsSteps(book, new Set(chosen), true, now)),
      label: "3000 Kontakte archiviert",
      undoable: false,
    },
    {
      name: "delete",
      act: () => t.state().bulkDeleteContacts(chosen),
      expected: () => runNow(removeContactsSteps(book, new Set(chosen))),
      label: "3000 Kontakte gelöscht",
      undoable: true,
    },
  ])("$name: taken in one update after its slices, recorded once, saved", async ({ act, expected, label, undoable }) => {
    act();
    // Nothing is taken before the slices have run.
    expect(db()).toBe(book);
    await workedOut();

    expect(db()).toEqual(expected());
    expect(t.labels()).toEqual([label]);
    const [entry] = t.useHistoryStore.getState().entries;
    expect(entry.summary ?? { contacts: entry.changes.filter((c) => c.kind === "contact").length }).toMatchObject({ contacts: 3000 });
    expect(t.state().undo?.label).toBe(undoable ? label : undefined);
    expect(t.savedDb()).toEqual(expected());
  });

  const members = (name: string) => db().groups.find((g) => g.name === name)?.contactIds;
  it.each([
    {
      name: "to a group and a new one",
      act: () => t.state().bulkAddToGroups(chosen, { groupIds: ["g1", "g2"], newNames: [" Neu "] }),
      expected: { Verein: ids.slice(0, 5000), Chor: ["c5", "c11000", ...chosen], Neu: chosen },
      changedGroups: 2,
      label: "3000 Kontakte zu 3 Gruppen hinzugefügt",
    },
    {
      name: "out of a group",
      act: () => t.state().bulkRemoveFromGroups([...chosen, "c5"], ["g1"]),
      expected: { Verein: [...ids.slice(0, 5), ...ids.slice(6, 1000), ...ids.slice(4000, 5000)], Chor: ["c5", "c11000"] },
      changedGroups: 1,
      label: "3001 Kontakte aus Gruppe „Verein“ entfernt",
    },
  ])("$name: the groups' members after the slices, the contacts untouched, recorded once", async ({ act, expected, changedGroups, label }) => {
    act();
    expect(db()).toBe(book);
    await workedOut();

    for (const [name, ids] of Object.entries(expected)) expect(members(name)).toEqual(ids);
    expect(db().contacts).toBe(book.contacts);
    expect(db().groups.filter((g) => g.updatedAt === now)).toHaveLength(changedGroups);
    expect(t.labels()).toEqual([label]);
    // The entry made in the slices is the one a change at once records.
    const [entry] = t.useHistoryStore.getState().entries;
    expect(entry).toEqual({ id: entry.id, at: now, label, changes: diffDatabases(book, db()) });
    expect(entry.changes.every((c) => c.kind === "group")).toBe(true);
    expect(t.mem.readText("history.jsonl")).toBe(entryLine(entry));
    expect(t.state().undo).toBeNull();
    expect(t.savedDb()).toEqual(db());
  });


  it("a change made while the slices run is kept: the bulk change is built again on top of it", async () => {
    t.state().bulkDeleteContacts(chosen);
    const added = t.state().createContact({ firstName: "Neu", lastName: "", archived: false }, ["Verein"]);
    await workedOut();

    expect(db().contacts.map((c) => c.id)).toEqual([...ids.slice(0, 1000), ...ids.slice(4000), added]);
    expect(db().groups[0].contactIds).toEqual([...ids.slice(0, 1000), ...ids.slice(4000, 5000), added]);
    expect(db().events[0].attendees).toEqual([{ contactId: "c5" }, { groupId: "g2" }]);
    expect(t.labels()).toEqual(["„Neu“ angelegt", "3000 Kontakte gelöscht"]);
  });

  it("a view's preparation gets the new database before the store takes it, and one that fails loses nothing", async () => {
    const { prepareEachBook } = await import("./changeSteps");
    const seen: { prepared: Database; shown: Database }[] = [];
    const stops = [
      prepareEachBook(async (prepared) => {
        seen.push({ prepared, shown: db() });
      }),
      prepareEachBook(() => Promise.reject(new Error("kaputt"))),
    ];
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    t.state().bulkArchiveContacts(chosen, true);
    await workedOut();
    stops.forEach((stop) => stop());

    expect(seen).toHaveLength(1);
    expect(seen[0].shown).toBe(book);
    expect(seen[0].prepared).toBe(db());
    expect(db().contacts[2000].archived).toBe(true);
    expect(t.labels()).toEqual(["3000 Kontakte archiviert"]);
    expect(logged).toHaveBeenCalledTimes(1);
    logged.mockRestore();
  });

  it("flushSave right after the action writes the change", async () => {
    t.state().bulkArchiveContacts(chosen, true);
    const flushed = t.flushSave();
    await vi.runAllTimersAsync();
    await expect(flushed).resolves.toBe(true);
    expect(t.savedDb()?.contacts[2000].archived).toBe(true);
  });

  it("undo of a bulk delete brings the book back in one change, and a second ⌘Z meanwhile does nothing", async () => {
    t.state().bulkDeleteContacts(chosen);
    await workedOut();
    t.state().performUndo();
    t.state().performUndo();
    await workedOut();

    expect(db()).toEqual(book);
    expect(t.state().undo).toBeNull();
    expect(t.labels()).toEqual(["3000 Kontakte gelöscht", "Zurückgenommen: 3000 Kontakte gelöscht"]);
    expect(t.mem.readText("history.jsonl")).toBe(serializeHistory(t.useHistoryStore.getState().entries));
    expect(t.savedDb()).toEqual(book);
  });

  it("an undo overtaken by another change still puts the slot's book back", async () => {
    t.state().bulkDeleteContacts(chosen);
    await workedOut();
    t.state().performUndo();
    t.state().toggleArchiveContact("c0");
    await workedOut();

    expect(db()).toEqual(book);
    expect(t.labels()).toEqual(["3000 Kontakte gelöscht", "„P0“ aus dem Archiv geholt", "Zurückgenommen: 3000 Kontakte gelöscht"]);
  });
});

describe("a large import", () => {
  /** 3,000 new contacts, two of them in Verein, and a fill-in of c5 worked
   * out from the book as it is. */
  const prepared = (): PreparedImport => {
    const fresh = Array.from({ length: 3000 }, (_, i) => ({
      contact: { ...contact(`neu${i}`, { firstName: `Neu${i}` }), createdAt: now, updatedAt: now },
      groups: i < 2 ? ["Verein"] : [],
    }));
    const enrich: Enrichment[] = [{ targetId: "c5", source: { contact: fields("P5", "", { city: "Kiel" }), groups: [] } }];
    return { contacts: fresh, enrich, now, filled: prepareImport({ add: [], enrich }, now, book.contacts).filled };
  };

  it("is taken in one update after its slices, recorded once, saved, and can be undone", async () => {
    const commit = prepared();
    let taken = false;
    void t.state().commitPreparedImport(commit).then(() => (taken = true));
    expect(db()).toBe(book);
    await workedOut();

    const expected = commitImportChange(book, commit.contacts, commit.enrich, now).db;
    expect(taken).toBe(true);
    expect(db()).toEqual(expected);
    expect(db().contacts[5]).toMatchObject({ id: "c5", city: "Kiel", updatedAt: now });
    expect(db().groups[0].contactIds.slice(-2)).toEqual(["neu0", "neu1"]);
    expect(t.labels()).toEqual(["3000 Kontakte importiert"]);
    const [entry] = t.useHistoryStore.getState().entries;
    expect(entry).toMatchObject({ label: "3000 Kontakte importiert" });
    expect(t.mem.readText("history.jsonl")).toBe(entryLine(entry));
    expect(t.savedDb()).toEqual(expected);
    expect(t.state().undo).toMatchObject({ label: "3000 Kontakte importiert", db: book });
  });

  it("a change made while the slices run is kept, and the fill-ins are worked out again on top of it", async () => {
    void t.state().commitPreparedImport(prepared());
    t.state().updateContact("c5", { firstName: "P5", lastName: "", phone: "0431 1", archived: false });
    await workedOut();

    expect(db().contacts[5]).toMatchObject({ id: "c5", phone: "0431 1", city: "Kiel" });
    expect(db().contacts).toHaveLength(contactCount + 3000);
    expect(t.labels()).toEqual(["„P5“ bearbeitet", "3000 Kontakte importiert"]);
  });
});

describe("replacing a large book", () => {
  /** Yesterday's book: the last hundred contacts missing, one renamed. */
  const yesterday = (): Database =>
    deepFreeze({
      ...book,
      contacts: book.contacts.slice(0, -100).map((c) => (c.id === "c7" ? { ...c, firstName: "Umbenannt" } : c)),
    });
  const contactChanges = () => {
    const [entry] = t.useHistoryStore.getState().entries.slice(-1);
    return entry.summary?.contacts ?? entry.changes.filter((c) => c.kind === "contact").length;
  };

  it.each([
    { name: "an undoable restore", label: "Backup wiederhergestellt", undoable: true },
    { name: "a replacement without a label", label: undefined, undoable: false },
  ])("$name is taken once its slices have run, recorded with its difference and saved", async ({ label, undoable }) => {
    const restored = yesterday();
    let taken = false;
    void t.state().replaceAll(restored, label).then(() => (taken = true));
    expect(db()).toBe(book);
    await workedOut();

    expect(taken).toBe(true);
    expect(db()).toBe(restored);
    expect(t.labels()).toEqual([label ?? "Daten ersetzt"]);
    expect(contactChanges()).toBe(101);
    expect(t.mem.readText("history.jsonl")).toBe(serializeHistory(t.useHistoryStore.getState().entries));
    expect(t.state().undo?.db).toBe(undoable ? book : undefined);
    expect(t.savedDb()).toEqual(restored);
  });

  it("a change made while the slices run comes first; the restored book replaces it, and undo brings back the book with that change", async () => {
    const restored = yesterday();
    void t.state().replaceAll(restored, "Backup wiederhergestellt");
    t.state().toggleArchiveContact("c1");
    const withChange = db();
    await workedOut();

    expect(db()).toBe(restored);
    expect(t.labels()).toEqual(["„P1“ archiviert", "Backup wiederhergestellt"]);
    t.state().performUndo();
    await workedOut();
    expect(db()).toEqual(withChange);
  });

  it("photo URLs follow the restored contacts", async () => {
    t.mem.writeText("avatars/c3.jpg", "jpg");
    const restored = deepFreeze({ ...book, contacts: book.contacts.map((c) => (c.id === "c3" ? { ...c, avatarFile: "c3.jpg" } : c)) });
    void t.state().replaceAll(restored, "Backup wiederhergestellt");
    await workedOut();
    expect(t.state().avatarUrls.get("c3")).toMatch(/^blob:/);
  });
});
