import { describe, expect, it } from "vitest";
import { changeAction, changedFieldLabels, changeTitle, entrySummary, kindWord, recordDisplayName } from "./displayTexts";
import { contact, event, group, historyEntry } from "./testing/fixtures";
import type { HistoryChange, HistoryRecord } from "./types";

const odd = (fields: Record<string, unknown>) => fields as unknown as HistoryRecord;

describe("names", () => {
  it.each([
    ["contact", contact("c", { firstName: " Anna", lastName: "Berg " }), "Anna Berg"],
    ["contact", contact("c", { firstName: "", lastName: "Berg" }), "Berg"],
    ["contact", contact("c", { firstName: "", lastName: "" }), "Kontakt ohne Namen"],
    ["contact", odd({ id: "c", firstName: 7, lastName: null }), "Kontakt ohne Namen"],
    ["contact", odd({ id: "c" }), "Kontakt ohne Namen"],
    ["group", group("g", { name: "Chor" }), "Chor"],
    ["group", group("g", { name: "" }), "Ohne Namen"],
    ["event", odd({ id: "e", name: { de: "Fest" } }), "Ohne Namen"],
  ] as const)("a %s %j is called %j", (kind, record, name) => {
    expect(recordDisplayName(kind, record)).toBe(name);
  });

  it.each([
    [{ kind: "group", id: "g", before: group("g", { name: "Alt" }), after: group("g", { name: "Neu" }) }, "Neu", "geändert"],
    [{ kind: "group", id: "g", before: null, after: group("g", { name: "Neu" }) }, "Neu", "angelegt"],
    [{ kind: "event", id: "e", before: event("e"), after: null }, "Sommerfest", "gelöscht"],
    [{ kind: "event", id: "e", before: null, after: null }, "Unbekannt", "angelegt"],
  ] as [HistoryChange, string, string][])("%# names its record %j and says %j", (change, title, action) => {
    expect(changeTitle(change)).toBe(title);
    expect(changeAction(change)).toBe(action);
  });

  it.each([
    ["contact", 0, "Kontakte"],
    ["contact", 1, "Kontakt"],
    ["group", 2, "Gruppen"],
    ["group", 1, "Gruppe"],
    ["event", 1, "Event"],
    ["event", 5, "Events"],
  ] as const)("%s × %i is %j", (kind, count, word) => {
    expect(kindWord(kind, count)).toBe(word);
  });
});

describe("entrySummary", () => {
  const created = (id: string): HistoryChange => ({ kind: "contact", id, before: null, after: contact(id) });
  const changedGroup = (id: string): HistoryChange => ({ kind: "group", id, before: group(id), after: group(id, { name: "Neu" }) });
  const gone = (id: string): HistoryChange => ({ kind: "event", id, before: event(id), after: null });

  it.each([
    ["one created contact and two changed groups", historyEntry("e", [changedGroup("g1"), created("c1"), changedGroup("g2")]), "1 Kontakt angelegt · 2 Gruppen geändert"],
    [
      "every kind and action in their order",
      historyEntry("e", [gone("e1"), { kind: "contact", id: "c9", before: contact("c9"), after: null }, changedGroup("g1"), created("c1"), created("c2")]),
      "2 Kontakte angelegt · 1 Kontakt gelöscht · 1 Gruppe geändert · 1 Event gelöscht",
    ],
    ["counts of a shrunk entry", historyEntry("e", [], { summary: { contacts: 1200, groups: 0, events: 3 } }), "1200 Kontakte · 3 Events betroffen"],
    ["one group of a shrunk entry", historyEntry("e", [], { summary: { contacts: 3, groups: 1, events: 0 } }), "3 Kontakte · 1 Gruppe betroffen"],
    ["a shrunk entry with no counts", historyEntry("e", [], { summary: { contacts: 0, groups: 0, events: 0 } }), "Keine Angaben"],
    ["an entry with neither changes nor counts", historyEntry("e", []), ""],
  ])("of %s", (_case, entry, text) => {
    expect(entrySummary(entry)).toBe(text);
  });
});

describe("changedFieldLabels", () => {
  const modified = (before: object, after: object): HistoryChange => ({ kind: "contact", id: "c", before: before as HistoryRecord, after: after as HistoryRecord });
  const anna = contact("c", { email: "alt@example.org", notes: "Alt" });

  it.each([
    ["a new address and cleared notes, in the record's order", modified(anna, { ...contact("c", { email: "neu@example.org" }), updatedAt: "x" }), ["E-Mail", "Notiz"]],
    ["fields only the new state has, after the old state's", modified({ id: "c", notes: "x" }, { city: "Bonn", notes: "y", id: "c" }), ["Notiz", "Ort"]],
    ["changed members", { kind: "group", id: "g", before: group("g"), after: group("g", { contactIds: ["c"] }) } as HistoryChange, ["Mitglieder"]],
    ["both photo fields", modified({ avatarDataUrl: "data:a" }, { avatarFile: "a.jpg" }), ["Foto", "Foto"]],
    ["an unknown field", modified({ tags: ["a"] }, { tags: ["b"] }), ["tags"]],
    ["a field named like an object member", modified({ constructor: "x" }, {}), ["constructor"]],
    ["only the times", modified(anna, { ...anna, updatedAt: "2027-01-01T00:00:00.000Z", createdAt: "y" }), []],
    ["a field holding undefined against a missing one", modified({ ...anna, city: undefined }, anna), []],
    ["a creation", { kind: "contact", id: "c", before: null, after: anna } as HistoryChange, []],
  ])("of %s", (_case, change, labels) => {
    expect(changedFieldLabels(change)).toEqual(labels);
  });
});
