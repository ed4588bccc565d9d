import { describe, expect, it } from "vitest";
import type { Contact, ContactFields } from "../../model";
import { contact, deepFreeze, group } from "../../model/testing/records";
import { planImport } from "./planImport";
import { StoredContactsIndex } from "./storedIndex";
import { draft } from "./testing/drafts";
import { randomBook, randomContact, randomDistinctSets, randomDrafts, seeded } from "./testing/randomBooks";
import { referencePlan } from "./testing/referencePlanner";

const now = "2025-06-01T08:00:00.000Z";

function stored(id: string, fields: Partial<Contact>): Contact {
  return contact(id, { firstName: "", lastName: "", ...fields });
}

const annaFields: Partial<ContactFields> = { firstName: "Anna", lastName: "Meier", email: "anna@example.de" };
const storedAnna = stored("s-anna", { ...annaFields, city: "Bonn" });

describe("planImport against stored contacts", () => {
  it("fills in a stored contact when nothing contradicts", () => {
    const incoming = draft({ ...annaFields, phone: "0170 1234567" }, ["Chor"]);
    const plan = planImport(deepFreeze([storedAnna]), deepFreeze([incoming]), [], now);
    expect(plan).toEqual({
      ready: [],
      enrich: [{ targetId: "s-anna", source: { contact: incoming.contact, groups: ["Chor"] } }],
      pending: [],
      collapsedCopies: 1,
      unchanged: 0,
    });
  });

  it("treats letter case and blanks around a value as the same value", () => {
    const incoming = draft({ firstName: "ANNA", lastName: " meier", email: "Anna@Example.DE", city: "bonn ", phone: "030 1" });
    const plan = planImport([storedAnna], [incoming], [], now);
    expect(plan.enrich.map((e) => e.targetId)).toEqual(["s-anna"]);
    expect(plan.pending).toEqual([]);
  });

  it("holds a case back when a field contradicts", () => {
    const incoming = draft({ ...annaFields, phone: "0170 1234567", city: "Köln" });
    const plan = planImport([storedAnna], [incoming], [], now);
    expect(plan.ready).toEqual([]);
    expect(plan.enrich).toEqual([]);
    expect(plan.collapsedCopies).toBe(0);
    expect(plan.pending).toEqual([
      {
        key: "email:anna@example.de|0",
        reason: "email",
        existingIds: ["s-anna"],
        drafts: [{ tempId: "entwurf-0", draft: incoming }],
        contacts: [storedAnna, { ...incoming.contact, id: "entwurf-0", createdAt: now, updatedAt: now }],
      },
    ]);
  });

  it("imports a draft as new when the address is shared but the first names do not fit", () => {
    const anne = draft({ ...annaFields, firstName: "Anne" });
    expect(planImport([storedAnna], [anne], [], now)).toEqual({ ready: [anne], enrich: [], pending: [], collapsedCopies: 0, unchanged: 0 });
  });

  it.each([
    [
      "a shortened first name and the same phone",
      { firstName: "Christian", lastName: "Meier", phone: "0170 1234567" },
      { firstName: "Chris", lastName: "Meier", mobile: "+49 170 1234567" },
      "phone:01701234567|0",
      "phone",
    ],
    [
      "the same name after normalising",
      { firstName: "Jörg", lastName: "Müller" },
      { firstName: "Jörg", lastName: "Muller" },
      "name:muller|jorg",
      "name",
    ],
  ])("holds back %s as a conflict", (_, storedFields: Partial<Contact>, draftFields: Partial<ContactFields>, key, reason) => {
    const plan = planImport([stored("s", storedFields)], [draft(draftFields)], [], now);
    expect(plan.pending.map((c) => [c.key, c.reason, c.existingIds, c.contacts.map((p) => p.id)])).toEqual([
      [key, reason, ["s"], ["s", "entwurf-0"]],
    ]);
    expect(plan.ready).toEqual([]);
  });

  it("keeps numbers with a written-out trunk zero apart, and matches 0049 with 0", () => {
    const base = { firstName: "Anna", lastName: "Mei" };
    const storedOne = stored("s", { firstName: "Anna", lastName: "Meier", phone: "0170 1234567" });
    const trunk = planImport([storedOne], [draft({ ...base, phone: "+49 (0)170 1234567" })], [], now);
    expect(trunk.ready).toHaveLength(1);
    const international = planImport([storedOne], [draft({ ...base, phone: "0049 170 1234567" })], [], now);
    expect(international.pending.map((c) => c.key)).toEqual(["phone:01701234567|0"]);
  });

  it("enriches the richest stored contact of a case and leaves the others alone", () => {
    const poor = stored("poor", { firstName: "Anna", lastName: "Meier" });
    const rich = stored("rich", { firstName: "Anna", lastName: "Meier", city: "Bonn", zip: "53111" });
    const plan = planImport([poor, rich], [draft({ firstName: "Anna", lastName: "Meier", phone: "030 12345" })], [], now);
    expect(plan.enrich.map((e) => e.targetId)).toEqual(["rich"]);
    expect(plan.collapsedCopies).toBe(1);
  });

  it("considers archived stored contacts too", () => {
    const archived = stored("old", { ...annaFields, archived: true });
    expect(planImport([archived], [draft({ ...annaFields, zip: "53111" })], [], now).enrich.map((e) => e.targetId)).toEqual(["old"]);
  });

  it("leaves duplicates among stored contacts alone when no draft joins them", () => {
    const twins = [stored("a", annaFields), stored("b", { ...annaFields, city: "Köln" })];
    const other = draft({ firstName: "Bert", lastName: "Huber" });
    expect(planImport(twins, [other], [], now)).toEqual({ ready: [other], enrich: [], pending: [], collapsedCopies: 0, unchanged: 0 });
  });

  it("joins a stored match of one draft and a draft that matches the first by phone into one case", () => {
    const a = stored("s-a", { firstName: "Anna", lastName: "Meier", email: "anna@example.de", city: "Bonn" });
    const first = draft({ firstName: "Anna", lastName: "Meier", email: "anna@example.de", phone: "0170 1234567" });
    const second = draft({ firstName: "A.", lastName: "Meier", mobile: "0170 1234567" });
    const plan = planImport([a], [first, second], [], now);
    expect(plan.pending.map((c) => [c.key, c.contacts.map((p) => p.id), c.drafts.map((d) => d.tempId)])).toEqual([
      ["email:anna@example.de|0", ["s-a", "entwurf-0", "entwurf-1"], ["entwurf-0", "entwurf-1"]],
    ]);
  });

  it("brings together stored duplicates with the draft that matches one of them", () => {
    // s1 and s2 share a phone; the draft shares only s2's address, yet the
    // user decides over all three at once. The address candidate comes
    // first, so s1 joins at the end.
    const s1 = stored("s1", { firstName: "Anna", lastName: "Meier", phone: "030 12345", city: "Bonn" });
    const s2 = stored("s2", { firstName: "Anna", lastName: "Meier-Lang", phone: "030 12345", email: "a@x" });
    const plan = planImport([s1, s2], [draft({ firstName: "Anna", lastName: "Meier-Lang", email: "a@x", city: "Köln" })], [], now);
    expect(plan.pending.map((c) => [c.existingIds, c.contacts.map((p) => p.id)])).toEqual([
      [["s2", "s1"], ["s2", "entwurf-0", "s1"]],
    ]);
  });
});

describe("planImport with distinct persons", () => {
  const annaBonn = stored("s-1", { firstName: "Anna", lastName: "Meier", email: "anna@example.de", city: "Bonn" });
  const annaKoeln = stored("s-2", { firstName: "Anna", lastName: "Meier", email: "meier@example.de", city: "Köln" });

  it("forms no case of stored contacts declared different people, only with the one a draft matches", () => {
    const short = draft({ firstName: "A.", lastName: "Meier", email: "anna@example.de" });
    const plan = planImport([annaBonn, annaKoeln], [short], [["s-1", "s-2"]], now);
    expect(plan.pending.map((c) => [c.existingIds, c.contacts.map((p) => p.id)])).toEqual([[["s-1"], ["s-1", "entwurf-0"]]]);
  });

  it("still joins a draft with the same name to both", () => {
    const same = draft({ firstName: "Anna", lastName: "Meier", phone: "030 55555" });
    const plan = planImport([annaBonn, annaKoeln], [same], [["s-1", "s-2"]], now);
    expect(plan.pending.map((c) => [c.key, c.existingIds])).toEqual([["name:meier|anna", ["s-1", "s-2"]]]);
  });
});

describe("planImport within the file", () => {
  it("folds the same person twice in the file into one new contact", () => {
    const withPhone = draft({ firstName: "Anna", lastName: "Meier", phone: "0170 1234567" }, ["Chor"]);
    const without = draft({ firstName: "Anna", lastName: "Meier", city: "Bonn" }, ["Verein"]);
    expect(planImport([], [withPhone, without], [], now)).toEqual({
      ready: [
        {
          contact: { firstName: "Anna", lastName: "Meier", phone: "0170 1234567", city: "Bonn", archived: false },
          groups: ["Chor", "Verein"],
        },
      ],
      enrich: [],
      pending: [],
      collapsedCopies: 1,
      unchanged: 0,
    });
  });

  it("counts every copy of a folded group of drafts but the first", () => {
    const copies = [0, 1, 2].map(() => draft({ firstName: "Bert", lastName: "Huber", email: "bert@x" }));
    const plan = planImport([], copies, [], now);
    expect(plan.ready).toHaveLength(1);
    expect(plan.collapsedCopies).toBe(2);
  });

  it("holds back two drafts of one person that contradict each other, with no stored contact", () => {
    const bonn = draft({ firstName: "Anna", lastName: "Meier", city: "Bonn" });
    const koeln = draft({ firstName: "Anna", lastName: "Meier", city: "Köln" });
    const plan = planImport([], [bonn, koeln], [], now);
    expect(plan.pending.map((c) => [c.existingIds, c.drafts.map((d) => d.draft)])).toEqual([[[], [bonn, koeln]]]);
    expect(plan.ready).toEqual([]);
  });

  it("puts combined drafts first, in case order, then the untouched drafts in file order", () => {
    const lone1 = draft({ firstName: "Lone", lastName: "Eins" });
    const pair = draft({ firstName: "Paar", lastName: "Zwei", email: "p@x" });
    const lone2 = draft({ firstName: "Lone", lastName: "Drei" });
    const trio = draft({ firstName: "Trio", lastName: "Vier", phone: "030 99999" });
    const plan = planImport([], [lone1, pair, lone2, trio, pair, trio, trio], [], now);
    expect(plan.ready.map((d) => d.contact.firstName)).toEqual(["Trio", "Paar", "Lone", "Lone"]);
    expect(plan.ready.slice(2)).toEqual([lone1, lone2]);
    expect(plan.collapsedCopies).toBe(3);
  });

  it("places every draft exactly once", () => {
    const drafts = [
      draft({ firstName: "Anna", lastName: "Meier", email: "a@x", city: "Bonn" }),
      draft({ firstName: "Anna", lastName: "Meier", phone: "030 12345" }),
      draft({ firstName: "Anna", lastName: "Meier", phone: "030 12345", city: "Köln" }),
      draft({ firstName: "Bert", lastName: "Huber", email: "a@x" }),
      draft({ firstName: "Bert", lastName: "Huber", zip: "89073" }),
    ];
    const plan = planImport([stored("s", { firstName: "Bert", lastName: "Huber", city: "Ulm" })], drafts, [], now);
    expect(plan.enrich.map((e) => e.targetId)).toEqual(["s"]);
    expect(plan.pending.map((c) => c.drafts.map((d) => d.tempId))).toEqual([["entwurf-0", "entwurf-1", "entwurf-2"]]);
    // A fill-in counts all its drafts as copies, a combined new draft all
    // but the one it stands for.
    const pendingDrafts = plan.pending.reduce((n, c) => n + c.drafts.length, 0);
    expect(plan.ready.length + plan.collapsedCopies + pendingDrafts).toBe(drafts.length);
    const keys = plan.pending.map((c) => c.key);
    expect(new Set(keys).size).toBe(keys.length);
  });

  it("gives an empty plan for no drafts", () => {
    expect(planImport([storedAnna], [], [], now)).toEqual({ ready: [], enrich: [], pending: [], collapsedCopies: 0, unchanged: 0 });
  });
});

describe("planImport of rows the address book holds already", () => {
  const nothingNew = { ready: [], enrich: [], pending: [], collapsedCopies: 0, unchanged: 1 };
  const notedAnna = stored("s-anna", { ...annaFields, city: "Bonn", phone: "0228 123456", notes: "Chor\n\nKommt mit dem Rad" });

  it.each([
    ["the same fields", { ...annaFields, city: "Bonn", phone: "0228 123456" }],
    ["other letter case and blanks", { firstName: "ANNA ", lastName: "meier", email: "Anna@Example.de", phone: "0228123456", city: " bonn" }],
    ["fewer fields", { firstName: "Anna", lastName: "Meier", city: "Bonn" }],
    ["notes the contact holds already", { ...annaFields, notes: "Kommt mit dem Rad" }],
  ])("leaves a stored person alone that a row repeats with %s", (_, fields: Partial<ContactFields>) => {
    expect(planImport(deepFreeze([notedAnna]), [draft(fields)], [], now)).toEqual(nothingNew);
  });

  it.each([
    ["an empty field to fill", { ...annaFields, zip: "53111" }],
    ["a note of its own", { ...annaFields, notes: "Spielt Bratsche" }],
    ["another value", { ...annaFields, city: "Köln" }],
  ])("plans a row with %s as before", (_, fields: Partial<ContactFields>) => {
    const plan = planImport([notedAnna], [draft(fields)], [], now);
    expect(plan.unchanged).toBe(0);
    expect(plan.enrich.length + plan.pending.length).toBe(1);
  });

  it("asks nothing when the rows repeat namesakes of the address book", () => {
    const namesakes = ["Bonn", "Köln", "Ulm"].map((city, i) =>
      stored(`s-${i}`, { firstName: "Anna", lastName: "Meier", email: `anna${i}@example.de`, city }),
    );
    const rows = namesakes.map(({ firstName, lastName, email, city }) => draft({ firstName, lastName, email, city }));
    expect(planImport(namesakes, rows, [], now)).toEqual({ ...nothingNew, unchanged: 3 });
    // The same rows once more in the file are still the same three persons.
    expect(planImport(namesakes, [...rows, ...rows], [], now).unchanged).toBe(3);
  });

  it("leaves alone a person whose fill-in would add nothing, found through the e-mail address", () => {
    const lastNameOnly = draft({ lastName: "Meier", email: "anna@example.de" });
    expect(planImport([storedAnna], [lastNameOnly], [], now)).toEqual(nothingNew);
  });

  describe("with the stored groups", () => {
    const chor = group("g-chor", "Chor", ["s-anna"]);

    it.each([
      ["a held row", draft({ ...annaFields }, ["chor"])],
      ["a fill-in that adds nothing", draft({ lastName: "Meier", email: "anna@example.de" }, ["Chor"])],
    ])("leaves alone %s whose groups the person is in already", (_, row) => {
      expect(planImport([storedAnna], [row], [], now, { groups: [chor] })).toEqual(nothingNew);
    });

    it("enriches a held person with the groups it is not in yet, and counts the row as a copy", () => {
      const row = draft({ ...annaFields }, ["Chor", "Verein"]);
      const plan = planImport([storedAnna], [row], [], now, { groups: [chor] });
      expect(plan.enrich).toEqual([{ targetId: "s-anna", source: { contact: row.contact, groups: ["Chor", "Verein"] } }]);
      expect([plan.unchanged, plan.collapsedCopies]).toEqual([0, 1]);
      // Without the groups, a named group may be new.
      expect(planImport([storedAnna], [draft({ ...annaFields }, ["Chor"])], [], now).enrich).toHaveLength(1);
    });

    it("takes, of two persons that hold the row, the one already in its group", () => {
      const twin = stored("s-twin", { ...annaFields, city: "Bonn" });
      const plan = planImport([storedAnna, twin], [draft({ ...annaFields }, ["Chor"])], [], now, {
        groups: [group("g", "Chor", ["s-twin"])],
      });
      expect(plan).toEqual(nothingNew);
    });
  });
});

describe("planImport against the planner that grouped the whole book", () => {
  it("gives its plan for rows that bring something new, with one index kept over changing books", () => {
    const random = seeded(23);
    const index = new StoredContactsIndex();
    let book = randomBook(random, 10);
    for (let round = 0; round < 200; round++) {
      if (random() < 0.3) book = randomBook(random, Math.floor(random() * 14), `s${round}-`);
      else if (random() < 0.5) book = book.concat(randomContact(random, `n${round}`));
      else book = book.map((c, i) => (i === round % Math.max(book.length, 1) ? randomContact(random, c.id) : c));
      const drafts = randomDrafts(random, 1 + Math.floor(random() * 6), true);
      const sets = randomDistinctSets(random, book);
      expect(planImport(book, drafts, sets, now, { index })).toEqual({ ...referencePlan(book, drafts, sets, now), unchanged: 0 });
    }
  }, 30_000);
});
