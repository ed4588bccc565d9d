import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { database } from "../model/testing/records";
import { addressBook, fields } from "./testing/fixtures";
import { freshStore, type FreshStore } from "./testing/freshStore";
import type { DataState } from "./dataStore";

let t: FreshStore;

beforeEach(async () => {
  t = await freshStore();
  t.loadedWith(addressBook());
});
afterEach(() => t.close());

const draft = (first: string, groups: string[] = []) => ({ contact: fields(first, "Neu"), groups });
const otherBook = database({ contacts: addressBook().contacts.slice(1) });

type Case = [string, (store: DataState) => unknown, string, boolean];

// Every action with the label it records and whether it fills the undo slot.
const cases: Case[] = [
  ["createContact", (s) => s.createContact(fields("Carla", "Weiß")), "„Carla Weiß“ angelegt", false],
  ["createContact without a name", (s) => s.createContact(fields("", "")), "„Kontakt“ angelegt", false],
  ["updateContact, by the name before", (s) => s.updateContact("anna", fields("Anne", "Berg")), "„Anna Berg“ bearbeitet", false],
  ["deleteContact", (s) => s.deleteContact("anna"), "„Anna Berg“ gelöscht", true],
  ["toggleArchiveContact", (s) => s.toggleArchiveContact("anna"), "„Anna Berg“ archiviert", false],
  ["toggleArchiveContact of an archived one", (s) => s.toggleArchiveContact("ben"), "„Ben Kurz“ aus dem Archiv geholt", false],
  ["bulkDeleteContacts, counting the ids given", (s) => s.bulkDeleteContacts(["anna", "ben", "nobody"]), "3 Kontakte gelöscht", true],
  ["bulkArchiveContacts", (s) => s.bulkArchiveContacts(["anna", "ben"], true), "2 Kontakte archiviert", false],
  ["bulkArchiveContacts back", (s) => s.bulkArchiveContacts(["ben"], false), "1 Kontakt aus dem Archiv geholt", false],
  ["mergeContacts", (s) => s.mergeContacts("anna", ["anna", "ben"]), "2 Kontakte zusammengeführt", true],
  [
    "commitImport with new contacts",
    (s) => s.commitImport({ add: [draft("Dora"), draft("Emil")], enrich: [{ targetId: "anna", source: draft("Anna") }] }),
    "2 Kontakte importiert",
    true,
  ],
  [
    "commitImport with enrichments only",
    (s) => s.commitImport({ add: [], enrich: [{ targetId: "ben", source: { contact: fields("Ben", "Kurz", { city: "Kiel" }), groups: [] } }] }),
    "1 Kontakt ergänzt",
    true,
  ],
  [
    "resolveImportConflict, merging",
    (s) => s.resolveImportConflict([{ tempId: "entwurf-1", draft: draft("Anna") }], { kind: "merge", targetId: "anna", sourceIds: ["entwurf-1"], overrides: {} }),
    "2 Kontakte zusammengeführt",
    true,
  ],
  [
    "resolveImportConflict, distinct",
    (s) => s.resolveImportConflict([{ tempId: "entwurf-1", draft: draft("Anna") }], { kind: "distinct", existingIds: ["anna"] }),
    "Als verschiedene Personen gemerkt",
    true,
  ],
  ["bulkAddContacts of one", (s) => s.bulkAddContacts([draft("Dora")]), "1 Kontakt importiert", true],
  ["bulkAddContacts of two", (s) => s.bulkAddContacts([draft("Dora"), { contact: fields("Emil") }]), "2 Kontakte importiert", true],
  ["createGroup", (s) => s.createGroup({ name: "Chor", color: "teal" }), "Gruppe „Chor“ angelegt", false],
  ["updateGroup", (s) => s.updateGroup("g1", { name: "Familie", color: "red" }), "Gruppe „Familie“ bearbeitet", false],
  [
    "updateGroup merging",
    (s) => s.updateGroup("g2", { name: "FAMILIE", color: "red" }),
    "Gruppen „Verein“ und „Familie“ zusammengelegt",
    true,
  ],
  ["deleteGroup", (s) => s.deleteGroup("g1"), "Gruppe „Familie“ gelöscht", true],
  ["addContactsToGroup", (s) => s.addContactsToGroup("g1", ["ben"]), "1 Kontakt zu Gruppe „Familie“ hinzugefügt", false],
  ["removeContactFromGroup", (s) => s.removeContactFromGroup("g2", "ben"), "„Ben Kurz“ aus Gruppe „Verein“ entfernt", false],
  ["bulkAddToGroups, one new name trimmed", (s) => s.bulkAddToGroups(["anna", "ben"], { groupIds: [], newNames: ["  Team  ", ""] }), "2 Kontakte zu Gruppe „Team“ hinzugefügt", false],
  ["bulkAddToGroups, one group found", (s) => s.bulkAddToGroups(["ben"], { groupIds: ["g1", "nope"], newNames: [] }), "1 Kontakt zu Gruppe „Familie“ hinzugefügt", false],
  ["bulkAddToGroups, groups and names counted", (s) => s.bulkAddToGroups(["anna"], { groupIds: ["g1"], newNames: ["A", "a"] }), "1 Kontakt zu 3 Gruppen hinzugefügt", false],
  ["bulkRemoveFromGroups, one group found", (s) => s.bulkRemoveFromGroups(["anna", "ben"], ["g2", "nope"]), "2 Kontakte aus Gruppe „Verein“ entfernt", false],
  ["bulkRemoveFromGroups, groups counted", (s) => s.bulkRemoveFromGroups(["anna"], ["g1", "g2"]), "1 Kontakt aus 2 Gruppen entfernt", false],
  [
    "createEvent",
    (s) => s.createEvent({ name: "Lesung", eventDate: "2026-06-01T10:00:00.000Z" }),
    "Event „Lesung“ angelegt",
    false,
  ],
  [
    "updateEvent",
    (s) => s.updateEvent("e1", { name: "Herbstfest", eventDate: "2026-09-01T10:00:00.000Z" }),
    "Event „Sommerfest“ bearbeitet",
    false,
  ],
  ["deleteEvent", (s) => s.deleteEvent("e1"), "Event „Sommerfest“ gelöscht", true],
  ["setEventAttendees", (s) => s.setEventAttendees("e1", []), "Teilnehmer von Event „Sommerfest“ geändert", false],
  ["replaceAll with a label", (s) => s.replaceAll(otherBook, "Backup wiederhergestellt"), "Backup wiederhergestellt", true],
  ["replaceAll without a label", (s) => s.replaceAll(otherBook), "Daten ersetzt", false],
  [
    "replaceAll marked not undoable",
    (s) => s.replaceAll(otherBook, "Übungsdaten für den Rundgang angelegt", { undoable: false }),
    "Übungsdaten für den Rundgang angelegt",
    false,
  ],
  ["replaceAll with an empty label", (s) => s.replaceAll(otherBook, ""), "", false],
  ["replaceAll with undoable asked for, without a label", (s) => s.replaceAll(otherBook, undefined, { undoable: true }), "Daten ersetzt", false],
];

it.each(cases)("%s is labelled as listed", (_, run, label, undoable) => {
  run(t.state());
  expect(t.labels()).toEqual([label]);
  expect(t.state().undo?.label ?? null).toBe(undoable ? label : null);
  if (undoable) expect(t.state().undo?.db).toEqual(addressBook());
});

it("labels a change of a photo after its file is written", async () => {
  await t.state().setContactAvatar("anna", "data:image/jpeg;base64,/9j/4AAQ");
  await t.state().setContactAvatar("anna", null);
  expect(t.labels()).toEqual(["Foto von „Anna Berg“ geändert", "Foto von „Anna Berg“ entfernt"]);
  expect(t.state().undo).toBeNull();
});

it.each<[string, (store: DataState) => unknown]>([
  ["bulkDeleteContacts of none", (s) => s.bulkDeleteContacts([])],
  ["bulkArchiveContacts of none", (s) => s.bulkArchiveContacts([], true)],
  ["mergeContacts into itself", (s) => s.mergeContacts("anna", ["anna"])],
  ["commitImport of nothing", (s) => s.commitImport({ add: [], enrich: [] })],
  [
    "commitImport whose fill-ins only confirm",
    (s) =>
      s.commitImport({
        add: [],
        enrich: [{ targetId: "anna", source: { contact: fields("Anna", "Berg", { email: "anna@example.de" }), groups: ["verein"] } }],
      }),
  ],
  ["bulkAddContacts of none", (s) => s.bulkAddContacts([])],
  ["bulkAddToGroups with blank names only", (s) => s.bulkAddToGroups(["anna"], { groupIds: [], newNames: [" ", ""] })],
  ["bulkAddToGroups of nobody", (s) => s.bulkAddToGroups([], { groupIds: ["g1"], newNames: ["Team"] })],
  ["bulkRemoveFromGroups of nobody", (s) => s.bulkRemoveFromGroups([], ["g1"])],
  ["bulkRemoveFromGroups from no group", (s) => s.bulkRemoveFromGroups(["anna"], [])],
])("%s does nothing: no save, no entry, no slot", async (_, run) => {
  const before = t.state();
  run(before);
  expect(t.state()).toBe(before);
  await vi.advanceTimersByTimeAsync(1000);
  expect(t.mem.calls).toEqual([]);
  expect(t.labels()).toEqual([]);
});

it("returns the number of contacts bulkAddContacts added", () => {
  expect(t.state().bulkAddContacts([draft("Dora"), draft("Emil")])).toBe(2);
  expect(t.state().bulkAddContacts([])).toBe(0);
});
