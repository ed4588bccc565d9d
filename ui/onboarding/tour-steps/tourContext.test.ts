import { describe, expect, it } from "vitest";
import { emptyDatabase, type Contact } from "../../model";
import { contact, database, deepFreeze, group } from "../../model/testing/records";
import { addDemoData, sampleContactId } from "../index";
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
