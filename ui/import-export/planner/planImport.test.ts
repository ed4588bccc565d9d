import { describe, expect, it } from "vitest";
import type { Contact } from "../../model";
import { contact, deepFreeze } from "../../model/testing/records";
import type { ContactFields } from "../../store";
import { planImport } from "./planImport";
import { draft } from "./testing/drafts";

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
    });
  });

  it("treats letter case and blanks around a value as the same value", () => {
    const incoming = draft({ firstName: "ANNA", lastName: " meier", email: "Anna@Example.DE", city: "bonn " });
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
    expect(planImport([storedAnna], [anne], [], now)).toEqual({ ready: [anne], enrich: [], pending: [], collapsedCopies: 0 });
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
    expect(planImport([archived], [draft(annaFields)], [], now).enrich.map((e) => e.targetId)).toEqual(["old"]);
  });

  it("leaves duplicates among stored contacts alone when no draft joins them", () => {
    const twins = [stored("a", annaFields), stored("b", { ...annaFields, city: "Köln" })];
    const other = draft({ firstName: "Bert", lastName: "Huber" });
    expect(planImport(twins, [other], [], now)).toEqual({ ready: [other], enrich: [], pending: [], collapsedCopies: 0 });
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
    const same = draft({ firstName: "Anna", lastName: "Meier" });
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
      draft({ firstName: "Bert", lastName: "Huber" }),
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
    expect(planImport([storedAnna], [], [], now)).toEqual({ ready: [], enrich: [], pending: [], collapsedCopies: 0 });
  });
});
