import { describe, expect, it } from "vitest";
import { emptyDatabase, type Contact, type Database } from "../../model";
import { contact, database, deepFreeze, group } from "../../model/testing/records";
import { addDemoData, sampleContactId } from "../index";
import { sortContacts } from "../../contacts/contactSort";
import { contactRowsStep } from "../../contacts/contactsView";
import { buildTourContext } from "./tourContext";

const person = (id: string, firstName: string, lastName: string, fields: Partial<Contact> = {}) =>
  contact(id, { firstName, lastName, ...fields });

describe("the example contact", () => {
  it("is the sample data's first contact when it is active", () => {
    const db = addDemoData(database({ contacts: [person("a", "Aaron", "Aal")] }));
    const { contact: example } = buildTourContext(db);
    expect(example?.id).toBe(sampleContactId);
    expect(example).toMatchObject({ firstName: "Anna", fullName: "Anna Lehmann", probe: "Ann" });
  });

  it.each([
    ["archived", (contacts: Contact[]) => contacts.map((c) => (c.id === sampleContactId ? { ...c, archived: true } : c))],
    ["missing", (contacts: Contact[]) => contacts.filter((c) => c.id !== sampleContactId)],
  ])("is the first active one in German name order when the sample contact is %s", (_, change) => {
    const db = addDemoData(emptyDatabase());
    const sampleOnly = { ...db, contacts: change(db.contacts) };
    expect(buildTourContext(sampleOnly).contact?.fullName).toBe("Jonas Becker");

    // "Äbel" sorts beside "Abel", before "Becker"; by code units it would come last.
    const withOwn = { ...sampleOnly, contacts: [person("z", "Zora", "Zander"), person("ae", "Ada", "Äbel"), ...sampleOnly.contacts] };
    expect(buildTourContext(withOwn).contact?.id).toBe("ae");
  });

  it("compares last name, blank and first name with German collation", () => {
    // "Ärmel" sorts beside "Armel", before "Armin"; by code units it would come last.
    const db = database({
      contacts: [
        person("1", "Zoe", "Zimmer"),
        person("2", "Bert", "Ärmel"),
        person("3", "Anna", "Arm", { archived: true }),
        person("4", "Carl", "Armin"),
      ],
    });
    expect(buildTourContext(db).contact?.id).toBe("2");
  });

  it("takes the earlier one among equal names", () => {
    const db = database({ contacts: [person("b", "Eva", "Ernst"), person("a", "Eva", "Ernst")] });
    expect(buildTourContext(db).contact?.id).toBe("b");
  });

  it("is none when every contact is archived", () => {
    const db = database({ contacts: [person("a", "Anna", "Arm", { archived: true })] });
    expect(buildTourContext(db).contact).toBeNull();
  });

  it.each([
    ["only a last name", "", "Lehmann", { firstName: "Lehmann", fullName: "Lehmann", probe: "Leh" }],
    ["a short last name", " ", "Ott", { firstName: "Ott", fullName: "Ott", probe: "Ott" }],
    ["neither name", "", "", { firstName: "Ohne Namen", fullName: "Ohne Namen", probe: "" }],
    ["blanks around the first name", " Anna", "Lehmann", { firstName: "Anna", fullName: "Anna Lehmann", probe: "Ann" }],
  ])("with %s is named so", (_, firstName, lastName, expected) => {
    const db = database({ contacts: [person("x", firstName, lastName)] });
    expect(buildTourContext(db).contact).toEqual({ id: "x", ...expected });
  });
});

describe("the example contact in the contact list's own order", () => {
  /** The row at which the list shows the contact in its default view. */
  function listedAt(db: Database, id: string): number {
    const active = db.contacts.filter((c) => !c.archived);
    const { order } = sortContacts(active, "name", "asc");
    return Array.from(order).findIndex((position) => active[position].id === id);
  }

  /** `count` contacts with last names, and Zora, who has only a first name,
   * in the middle of the stored order. */
  function withZora(count: number, zoraFirst = false): Database {
    const contacts = Array.from({ length: count - 1 }, (_, i) =>
      person(`p${i}`, "Eva", `${zoraFirst ? "Zz" : ""}Nachname ${String(count - i).padStart(5, "0")}`),
    );
    contacts.splice(Math.floor(count / 2), 0, person("zora", "Zora", ""));
    return database({ contacts });
  }

  it.each([
    [20, false, "p18"],
    [5000, false, "p4998"],
    [20, true, "zora"],
    [5000, true, "zora"],
  ])("of %i contacts with a first-name-only Zora sorted first: %s, is the list's first row", (count, zoraFirst, expected) => {
    const db = withZora(count, zoraFirst);
    const example = buildTourContext(db).contact!;
    expect(example.id).toBe(expected);
    expect(listedAt(db, example.id)).toBe(0);
  });

  it("is the sample contact only while the list shows its row at first", () => {
    const samples = addDemoData(emptyDatabase()).contacts;
    const before = (count: number) => Array.from({ length: count }, (_, i) => person(`own${i}`, "Eva", `Aal ${String(i).padStart(4, "0")}`));
    const samplesBefore = listedAt(database({ contacts: samples }), sampleContactId);

    const lastShown = database({ contacts: [...samples, ...before(contactRowsStep - 1 - samplesBefore)] });
    expect(listedAt(lastShown, sampleContactId)).toBe(contactRowsStep - 1);
    expect(buildTourContext(lastShown).contact?.id).toBe(sampleContactId);

    // One more before it, archived ones not counted: the list's first row.
    const firstHidden = database({ contacts: [...samples, ...before(contactRowsStep - samplesBefore), person("old", "Aaron", "Aal", { archived: true })] });
    expect(listedAt(firstHidden, sampleContactId)).toBe(contactRowsStep);
    expect(buildTourContext(firstHidden).contact?.id).toBe("own0");
  });
});

describe("the example group", () => {
  const contacts = [
    person("a", "Anna", "Arm"),
    person("b", "Bert", "Berg"),
    person("c", "Cem", "Cal", { archived: true }),
    person("d", "Dora", "Dorn"),
  ];

  it.each([
    [
      "the first group with members that lists the example contact",
      [group("g1", "Ohne Anna", ["b"]), group("g2", "Mit Anna", ["b", "a"]), group("g3", "Auch Anna", ["a"])],
      { id: "g2", name: "Mit Anna", withContact: true },
    ],
    [
      "the largest group when none lists the example contact",
      [group("g1", "Klein", ["b"]), group("g2", "Groß", ["d", "b"]), group("g3", "Archiv", ["c"])],
      { id: "g2", name: "Groß", withContact: false },
    ],
    [
      "the earlier among groups of equal size",
      [group("g1", "Archiv", ["c"]), group("g2", "Erste", ["b", "x"]), group("g3", "Zweite", ["d"])],
      { id: "g2", name: "Erste", withContact: false },
    ],
    [
      "the largest by active members, not by listed ids",
      [group("g1", "Archiv", ["c", "c2", "b"]), group("g2", "Zwei", ["b", "d"])],
      { id: "g2", name: "Zwei", withContact: false },
    ],
    ["none when every group is empty or archived", [group("g1", "Leer"), group("g2", "Archiv", ["c"])], null],
  ])("is %s", (_, groups, expected) => {
    expect(buildTourContext(database({ contacts, groups })).group).toEqual(expected);
  });
});

describe("buildTourContext", () => {
  it("tells chips, sample data and the start", () => {
    const own = database({ contacts: [person("a", "Anna", "Arm")], groups: [group("g", "G", ["a"])] });
    expect(buildTourContext(own)).toMatchObject({ hasGroupChips: true, demo: false, startWithImport: false, demoAdded: false });
    expect(buildTourContext(own, true).startWithImport).toBe(true);

    const demo = addDemoData(emptyDatabase());
    expect(buildTourContext(demo)).toMatchObject({ demo: true, demoAdded: true });
    expect(buildTourContext(demo, false, false)).toMatchObject({ demo: true, demoAdded: false });
  });

  it("leaves the database as it is", () => {
    const db = deepFreeze(addDemoData(database({ contacts: [person("a", "Anna", "Arm")] })));
    expect(() => buildTourContext(db)).not.toThrow();
  });
});
