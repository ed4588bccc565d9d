import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { colorForName } from "../model";
import { contact, database, deepFreeze, group, stamp } from "../model/testing/records";
import { fields } from "./testing/fixtures";
import { freshStore, type FreshStore } from "./testing/freshStore";

let t: FreshStore;

beforeEach(async () => {
  t = await freshStore("2026-05-04T10:00:00.000Z");
  t.loadedWith(
    deepFreeze(
      database({
        contacts: [
          contact("eva", { firstName: "Eva", lastName: "Lind", email: "eva@example.de", notes: "Nachbarin" }),
          contact("zoe", { firstName: "Zoe", lastName: "Alt" }),
        ],
        groups: [group("fam", "Familie", ["eva"]), group("ver", "Verein", ["eva", "zoe"])],
        distinctPersons: [["a1", "a2"]],
      }),
    ),
  );
});
afterEach(() => t.close());

const db = () => t.state().db;
const groupsOf = (id: string) => db().groups.filter((g) => g.contactIds.includes(id)).map((g) => g.name);
const contactOf = (id: string) => db().contacts.find((c) => c.id === id);

describe("commitImport", () => {
  it("an enriched contact in Familie and Verein whose draft names Kunden ends in all three, nothing of it overwritten", () => {
    t.state().commitImport({
      add: [],
      enrich: [
        {
          targetId: "eva",
          source: {
            contact: fields("Evelyn", "Lind", { email: "andere@example.de", city: "Kiel", notes: "Kommt zum Sommerfest" }),
            groups: ["Kunden"],
          },
        },
      ],
    });
    expect(groupsOf("eva")).toEqual(["Familie", "Verein", "Kunden"]);
    expect(contactOf("eva")).toMatchObject({
      firstName: "Eva",
      email: "eva@example.de",
      city: "Kiel",
      notes: "Nachbarin\n\nKommt zum Sommerfest",
      updatedAt: "2026-05-04T10:00:00.000Z",
    });
  });

  it("gives new contacts exactly their groups, creating each missing one once as first spelled", () => {
    t.state().commitImport({
      add: [
        { contact: fields("Dora"), groups: ["kunden", "verein"] },
        { contact: fields("Emil"), groups: [] },
      ],
      enrich: [{ targetId: "zoe", source: { contact: fields("Zoe", "Alt"), groups: ["Kunden"] } }],
    });
    const [dora, emil] = db().contacts.slice(2);
    expect([dora.firstName, emil.firstName]).toEqual(["Dora", "Emil"]);
    expect(dora).toMatchObject({ createdAt: "2026-05-04T10:00:00.000Z", updatedAt: "2026-05-04T10:00:00.000Z" });
    expect(groupsOf(dora.id)).toEqual(["Verein", "kunden"]);
    expect(groupsOf(emil.id)).toEqual([]);
    expect(groupsOf("zoe")).toEqual(["Verein", "kunden"]);
    const created = db().groups.filter((g) => g.name.toLowerCase() === "kunden");
    expect(created).toHaveLength(1);
    expect(created[0].color).toBe(colorForName("kunden"));
  });

  it("folds two enrichments of one contact in turn", () => {
    t.state().commitImport({
      add: [],
      enrich: [
        { targetId: "zoe", source: { contact: fields("", "", { city: "Kiel" }), groups: [] } },
        { targetId: "zoe", source: { contact: fields("", "", { city: "Ulm", zip: "89073" }), groups: [] } },
      ],
    });
    expect(contactOf("zoe")).toMatchObject({ city: "Kiel", zip: "89073" });
  });

  it.each([
    ["a field", { city: "Kiel" }, [], ["Familie", "Verein"], "2026-05-04T10:00:00.000Z"],
    ["notes", { notes: "Kommt zum Sommerfest" }, [], ["Familie", "Verein"], "2026-05-04T10:00:00.000Z"],
    ["a group, which leaves its record as it was", {}, ["Kunden", "familie"], ["Familie", "Verein", "Kunden"], stamp],
  ])("counts a contact that gains %s as enriched, and only that one", (_, more, groups: string[], memberOf, updatedAt) => {
    const confirming = { targetId: "zoe", source: { contact: fields("Zoe", "Alt"), groups: ["Verein"] } };
    t.state().commitImport({
      add: [],
      enrich: [{ targetId: "eva", source: { contact: fields("Eva", "Lind", { notes: "Nachbarin", ...more }), groups } }, confirming],
    });
    expect(t.labels()).toEqual(["1 Kontakt ergänzt"]);
    expect(groupsOf("eva")).toEqual(memberOf);
    expect(contactOf("eva")?.updatedAt).toBe(updatedAt);
    expect(contactOf("zoe")).toBe(t.state().undo?.db.contacts[1]);
  });

  it("commits a prepared import with its contacts and fill-ins as made, stamping what it changes with the import's time", () => {
    const then = "2026-05-01T08:00:00.000Z";
    const made = contact("neu", { firstName: "Nina", createdAt: then, updatedAt: then });
    const filledZoe = { ...contactOf("zoe")!, city: "Kiel", updatedAt: then };
    t.state().commitPreparedImport({
      contacts: [{ contact: made, groups: ["Kunden"] }],
      enrich: [
        { targetId: "zoe", source: { contact: fields("Zoe", "Alt", { city: "Kiel" }), groups: [] } },
        { targetId: "eva", source: { contact: fields("Eva", "Lind"), groups: ["Kunden"] } },
      ],
      filled: [
        ["zoe", filledZoe],
        ["eva", null],
      ],
      now: then,
    });
    expect(db().contacts[2]).toBe(made);
    expect(contactOf("zoe")).toBe(filledZoe);
    expect(contactOf("eva")?.updatedAt).toBe(stamp);
    expect(db().groups.find((g) => g.name === "Kunden")).toMatchObject({ contactIds: ["neu", "eva"], updatedAt: then });
    expect(t.labels()).toEqual(["1 Kontakt importiert"]);
  });

  it("is undone as one change", () => {
    const before = db();
    t.state().commitImport({ add: [{ contact: fields("Dora"), groups: ["Neu"] }], enrich: [] });
    t.state().performUndo();
    expect(db()).toEqual(before);
  });
});

describe("resolveImportConflict", () => {
  const drafts = [
    { tempId: "entwurf-1", draft: { contact: fields("Eva", "Lind", { phone: "040 9" }), groups: ["Kunden"] } },
  ];

  it("distinct: appends one sorted set of the stored ids and the drafts' new ids", () => {
    t.state().resolveImportConflict(drafts, { kind: "distinct", existingIds: ["zoe", "eva"] });
    const added = db().contacts[2];
    expect(groupsOf(added.id)).toEqual(["Kunden"]);
    expect(db().distinctPersons.at(-1)).toEqual([added.id, "eva", "zoe"].sort());
  });

  it("distinct with one draft and no stored id appends no set", () => {
    t.state().resolveImportConflict(drafts, { kind: "distinct", existingIds: ["entwurf-1"] });
    expect(db().contacts).toHaveLength(3);
    expect(db().distinctPersons).toEqual([["a1", "a2"]]);
  });

  it("merge: a draft folded into a stored contact never shows up as a contact of its own, not even in the history", () => {
    t.state().resolveImportConflict(drafts, { kind: "merge", targetId: "eva", sourceIds: ["entwurf-1", "eva"], overrides: { notes: "" } });
    expect(db().contacts.map((c) => c.id)).toEqual(["eva", "zoe"]);
    expect(contactOf("eva")).toMatchObject({ phone: "040 9", email: "eva@example.de" });
    expect(contactOf("eva")).not.toHaveProperty("notes");
    expect(groupsOf("eva")).toEqual(["Familie", "Verein", "Kunden"]);
    const [entry] = t.useHistoryStore.getState().entries;
    expect(entry.changes.filter((c) => c.kind === "contact").map((c) => c.id)).toEqual(["eva"]);
  });

  it("merge into a draft: the temporary target stands for its new contact", () => {
    t.state().resolveImportConflict(drafts, { kind: "merge", targetId: "entwurf-1", sourceIds: ["zoe"], overrides: {} });
    expect(db().contacts.map((c) => c.firstName)).toEqual(["Eva", "Eva"]);
    const merged = db().contacts[1];
    expect(merged).toMatchObject({ lastName: "Lind", phone: "040 9" });
    expect(groupsOf(merged.id)).toEqual(["Verein", "Kunden"]);
  });
});
