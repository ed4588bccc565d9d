import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { colorForName } from "./colors";
import {
  isDatabaseShape,
  nameText,
  normalizeBirthday,
  optionalText,
  repairDatabase,
  repairDatabaseInSlices,
  repairJoining,
  repairSummary,
  tagList,
  timestampOr,
} from "./repair";
import { deepFreeze } from "./testing/records";

const runTime = "2025-06-01T08:00:00.000Z";
const old = "2023-02-03T04:05:06.789Z";

beforeEach(() => {
  vi.useFakeTimers({ now: Date.parse(runTime) });
});
afterEach(() => {
  vi.useRealTimers();
});

/** A contact entry as a file holds it, clean unless a test says otherwise. */
function stored(id: string, fields: Record<string, unknown> = {}): Record<string, unknown> {
  return { id, firstName: "Anna", lastName: "Beck", archived: false, createdAt: old, updatedAt: old, ...fields };
}

function file(parts: Record<string, unknown>): Record<string, unknown> {
  return { version: 3, contacts: [], groups: [], events: [], distinctPersons: [], ...parts };
}

const clean = { repaired: 0, dropped: 0, unreadableBirthdays: 0, tagsConverted: 0 };

describe("isDatabaseShape", () => {
  it.each([
    [{ contacts: [], groups: [], events: [] }, true],
    [{ contacts: [], groups: [], events: [], version: "x", distinctPersons: 5 }, true],
    [{ contacts: [], groups: [] }, false],
    [{ contacts: {}, groups: [], events: [] }, false],
    [[], false],
    [null, false],
    ["{}", false],
  ])("says %j is %s", (value, expected) => {
    expect(isDatabaseShape(value)).toBe(expected);
  });
});

describe("the field rules", () => {
  it.each([
    [" a ", "a", "a"],
    ["   ", undefined, ""],
    ["", undefined, ""],
    [7, undefined, ""],
    [null, undefined, ""],
  ])("read %j as optional text %j and as name %j", (value, optional, name) => {
    expect(optionalText(value)).toBe(optional);
    expect(nameText(value)).toBe(name);
  });

  it.each([
    [[" Team ", "Team", "team", "", 3, "  "], ["Team", "team"]],
    ["Team", []],
    [undefined, []],
  ])("read the tags %j as %j", (value, tags) => {
    expect(tagList(value)).toEqual(tags);
  });

  describe("in Berlin time", () => {
    it("runs with TZ=Europe/Berlin", () => {
      expect(new Date(2024, 0, 1).getTimezoneOffset()).toBe(-60);
    });

    it.each([
      [old, old],
      ["2024-05-01", "2024-05-01T00:00:00.000Z"], // a date alone is UTC
      ["2024-05-01T12:00", "2024-05-01T10:00:00.000Z"], // no offset: local summer time
      ["2024-01-15T12:00:00", "2024-01-15T11:00:00.000Z"], // local winter time
      ["2024-05-01T12:00:00+02:00", "2024-05-01T10:00:00.000Z"],
      ["2024-05-01T24:00:00.000Z", "2024-05-02T00:00:00.000Z"],
      ["+010000-01-01T00:00:00.000Z", "fallback"], // cannot be written in the stored form
      ["gestern", "fallback"],
      ["", "fallback"],
      [1714521600000, "fallback"], // numbers are not accepted
      [null, "fallback"],
    ])("read the time %j as %s", (value, expected) => {
      expect(timestampOr(value, "fallback")).toBe(expected);
    });

    it.each([
      ["1980-05-17", "1980-05-17"],
      [" 1980-05-17 ", "1980-05-17"],
      ["2020-13-45", "2020-13-45"], // the form is kept without a calendar check
      ["1980-05-17T10:00:00", "1980-05-17"],
      ["1980-05-16T23:30:00Z", "1980-05-17"], // the local calendar date
      ["0500-03-01T12:00:00", "0500-03-01"],
      // day first, as the list import reads it; month first it would be 3 May
      ["5.3.1990", "1990-03-05"],
      ["17.05.1980", "1980-05-17"],
      ["05/03/1990", "1990-03-05"],
      [" 1.12/2001 ", "2001-12-01"],
      ["17.05.80", undefined],
      ["kein Datum", undefined],
      ["   ", undefined],
      [19800517, undefined],
    ])("read the birthday %j as %j", (value, expected) => {
      expect(normalizeBirthday(value)).toBe(expected);
    });
  });
});

describe("repairDatabase", () => {
  it.each([[null], [[]], ["text"], [42]])("turns %j into an empty database with one repair", (value) => {
    expect(repairDatabase(value)).toEqual({
      db: { version: 3, contacts: [], groups: [], events: [], distinctPersons: [] },
      report: { ...clean, repaired: 1 },
    });
  });

  it.each([
    ["2", 2, 2],
    ["4", 4, 4],
    ["a text, even \"2\"", "2", 3],
    ["missing", undefined, 3],
    ["1e999, which parses to Infinity", JSON.parse('{"v":1e999}').v, 3],
    ["null", null, 3],
  ])("keeps a version of %s as %j", (_name, version, expected) => {
    const { db, report } = repairDatabase(file({ version }));
    expect(db.version).toBe(expected);
    expect(report).toEqual(clean);
  });

  describe("contacts", () => {
    it("builds each contact in field order, trimmed, without unknown keys and tags", () => {
      const { db, report } = repairDatabase(
        file({
          contacts: [
            {
              extra: 1,
              updatedAt: "2024-01-15T12:00:00",
              createdAt: old,
              archived: true,
              tags: [],
              avatarDataUrl: "data:image/jpeg;base64,AA==",
              avatarFile: " c1-x.jpg ",
              notes: "  Erste Zeile\n\nZweite  ",
              birthday: "1980-05-17",
              country: " DE ",
              zip: " 10115 ",
              city: " Berlin ",
              street: " Hauptstr. 1 ",
              company: "  ",
              mobile: " 0170 1 ",
              phone: 30,
              email: " anna@example.de ",
              lastName: " Beck ",
              firstName: " Anna ",
              id: " c1 ",
            },
          ],
        }),
      );
      expect(report).toEqual(clean);
      const [contact] = db.contacts;
      expect(Object.keys(contact)).toEqual([
        "id", "firstName", "lastName", "email", "mobile", "street", "city", "zip", "country",
        "birthday", "notes", "avatarFile", "avatarDataUrl", "archived", "createdAt", "updatedAt",
      ]);
      expect(contact).toEqual({
        id: "c1",
        firstName: "Anna",
        lastName: "Beck",
        email: "anna@example.de",
        mobile: "0170 1",
        street: "Hauptstr. 1",
        city: "Berlin",
        zip: "10115",
        country: "DE",
        birthday: "1980-05-17",
        notes: "  Erste Zeile\n\nZweite  ",
        avatarFile: "c1-x.jpg",
        avatarDataUrl: "data:image/jpeg;base64,AA==",
        archived: true,
        createdAt: old,
        updatedAt: "2024-01-15T11:00:00.000Z",
      });
    });

    it.each([
      ["clean", {}, clean],
      ["an archived of the text \"true\"", { archived: "true" }, { repaired: 1, dropped: 0 }],
      ["no archived", { archived: undefined }, { repaired: 1, dropped: 0 }],
      ["no id", { id: undefined }, { repaired: 1, dropped: 0 }],
      ["a blank id", { id: "  " }, { repaired: 1, dropped: 0 }],
      ["an id that is no text", { id: 17 }, { repaired: 1, dropped: 0 }],
      ["new id and bad archived at once", { id: null, archived: 1 }, { repaired: 1, dropped: 0 }],
      ["a photo name that climbs out", { avatarFile: "../data.json" }, { repaired: 1, dropped: 0 }],
      ["a photo name with a folder", { avatarFile: "x/y.jpg" }, { repaired: 1, dropped: 0 }],
      ["a photo name with a backslash", { avatarFile: "x\\y.jpg" }, { repaired: 1, dropped: 0 }],
      ["the photo name .", { avatarFile: " . " }, { repaired: 1, dropped: 0 }],
      ["the photo name ..", { avatarFile: ".." }, { repaired: 1, dropped: 0 }],
      ["a photo name with dots in it", { avatarFile: "..x.jpg" }, clean],
      ["a photo name with NUL", { avatarFile: "c1\u0000.jpg" }, { repaired: 1, dropped: 0 }],
      ["a photo name that is no text", { avatarFile: 5 }, clean],
      ["texts of the wrong kind", { notes: 5, avatarDataUrl: "http://x", email: [] }, clean],
      ["an unreadable birthday", { birthday: "bald" }, { unreadableBirthdays: 1 }],
      ["a birthday that is no text", { birthday: 19800517 }, { unreadableBirthdays: 1 }],
      ["a blank birthday", { birthday: "  " }, clean],
      ["a birthday of null", { birthday: null }, clean],
      ["a day-first birthday", { birthday: "17.05.1980" }, clean],
      ["missing timestamps", { createdAt: undefined, updatedAt: 12 }, clean],
      ["no names but a company", { firstName: "", lastName: undefined, company: "ACME" }, clean],
      ["no names but notes", { firstName: " ", lastName: " ", notes: "kennt Anna" }, clean],
      ["no names, only a street and a birthday", { firstName: "", lastName: "", street: "A", birthday: "1980-01-01" }, { repaired: 0, dropped: 1 }],
      ["no names and blank notes", { firstName: "", lastName: "", notes: "  \n  " }, { repaired: 0, dropped: 1 }],
      ["no names and a bad archived", { firstName: "", lastName: "", archived: "x" }, { repaired: 0, dropped: 1 }],
    ])("counts a contact with %s", (_name, fields, counts) => {
      const entry = stored("c1", fields);
      for (const key of Object.keys(entry)) if (entry[key] === undefined) delete entry[key];
      const { report } = repairDatabase(file({ contacts: [entry] }));
      expect(report).toEqual({ ...clean, ...counts });
    });

    it.each([["not an object", "x"], ["null", null], ["a list", []], ["a number", 3]])(
      "drops an entry that is %s",
      (_name, entry) => {
        const { db, report } = repairDatabase(file({ contacts: [entry, stored("c1")] }));
        expect(db.contacts.map((c) => c.id)).toEqual(["c1"]);
        expect(report).toEqual({ ...clean, dropped: 1 });
      },
    );

    it("treats an unsafe photo name as no photo", () => {
      const { db } = repairDatabase(file({ contacts: [stored("c1", { avatarFile: "../../etc/passwd" })] }));
      expect(db.contacts[0]).not.toHaveProperty("avatarFile");
    });

    it("defaults timestamps to the run time, and updatedAt to createdAt", () => {
      const { db } = repairDatabase(
        file({
          contacts: [
            stored("a", { createdAt: undefined, updatedAt: undefined }),
            stored("b", { createdAt: "2024-05-01", updatedAt: "kaputt" }),
          ],
        }),
      );
      expect(db.contacts.map((c) => [c.createdAt, c.updatedAt])).toEqual([
        [runTime, runTime],
        ["2024-05-01T00:00:00.000Z", "2024-05-01T00:00:00.000Z"],
      ]);
    });

    it("gives the first holder of an id its records and the second a new id", () => {
      const { db, report } = repairDatabase(
        file({
          contacts: [stored(" x ", { firstName: "Erste" }), stored("x", { firstName: "Zweite" })],
          groups: [{ id: "g", name: "G", color: "red", contactIds: ["x"], createdAt: old, updatedAt: old }],
          events: [{ id: "e", name: "E", eventDate: old, attendees: [{ contactId: "x" }], createdAt: old, updatedAt: old }],
        }),
      );
      expect(report).toEqual({ ...clean, repaired: 1 });
      const [first, second] = db.contacts;
      expect(first).toMatchObject({ id: "x", firstName: "Erste" });
      expect(second.firstName).toBe("Zweite");
      expect(second.id).not.toBe("x");
      expect(db.groups[0].contactIds).toEqual(["x"]);
      expect(db.events[0].attendees).toEqual([{ contactId: "x" }]);
    });

    it("reads the ids that refer to a contact or group with the same trimming as the records' own, counting the groups and events that keep one trimmed", () => {
      const { db, report } = repairDatabase(
        file({
          contacts: [stored(" x "), stored("y")],
          groups: [{ id: " g ", name: "G", color: "red", contactIds: [" x ", "y"], createdAt: old, updatedAt: old }],
          events: [{ id: "e", name: "E", eventDate: old, attendees: [{ contactId: " x " }, { groupId: " g" }], createdAt: old, updatedAt: old }],
          distinctPersons: [["y ", " x "]],
        }),
      );
      expect(report).toEqual({ ...clean, repaired: 2 });
      expect(db.groups[0]).toMatchObject({ id: "g", contactIds: ["x", "y"] });
      expect(db.events[0].attendees).toEqual([{ contactId: "x" }, { groupId: "g" }]);
      expect(db.distinctPersons).toEqual([["x", "y"]]);
    });

    it("frees the id of a dropped contact, so nothing refers to it", () => {
      const { db, report } = repairDatabase(
        file({
          contacts: [stored("keep"), stored("gone", { firstName: "", lastName: "", street: "Weg 1" })],
          groups: [
            { id: "g1", name: "Eins", color: "red", contactIds: ["keep", "gone"], createdAt: old, updatedAt: old },
            { id: "g2", name: "Zwei", color: "red", contactIds: ["keep"], createdAt: old, updatedAt: old },
          ],
          events: [
            {
              id: "e",
              name: "E",
              eventDate: old,
              attendees: [{ contactId: "gone" }, { contactId: "keep" }],
              createdAt: old,
              updatedAt: old,
            },
          ],
          distinctPersons: [["gone", "keep"]],
        }),
      );
      expect(report).toEqual({ ...clean, repaired: 2, dropped: 1 });
      expect(db.groups.map((g) => g.contactIds)).toEqual([["keep"], ["keep"]]);
      expect(db.events[0].attendees).toEqual([{ contactId: "keep" }]);
      expect(db.distinctPersons).toEqual([]);
    });

    it("keys ids by value, whatever their text", () => {
      const { db, report } = repairDatabase(
        file({
          contacts: [stored("__proto__"), stored("constructor"), stored("toString")],
          groups: [
            { id: "hasOwnProperty", name: "G", color: "red", contactIds: ["__proto__", "constructor", "valueOf"], createdAt: old, updatedAt: old },
          ],
        }),
      );
      expect(db.contacts.map((c) => c.id)).toEqual(["__proto__", "constructor", "toString"]);
      expect(db.groups[0].contactIds).toEqual(["__proto__", "constructor"]);
      expect(report).toEqual({ ...clean, repaired: 1 });
    });
  });

  describe("groups", () => {
    function storedGroup(fields: Record<string, unknown>): Record<string, unknown> {
      return { id: "g", name: "Verein", color: "teal", contactIds: ["a", "b"], createdAt: old, updatedAt: old, ...fields };
    }

    it.each([
      ["clean", {}, 0, {}],
      ["no colour", { color: undefined }, 1, { color: "indigo" }],
      ["a colour in other letter case", { color: "Teal" }, 1, { color: "indigo" }],
      ["a colour that is no text", { color: 3 }, 1, { color: "indigo" }],
      ["an empty name", { name: "  " }, 1, { name: "Unbenannte Gruppe" }],
      ["a name that is no text", { name: 5 }, 1, { name: "Unbenannte Gruppe" }],
      ["a member that is no text", { contactIds: ["a", 7, "b"] }, 1, { contactIds: ["a", "b"] }],
      ["a member that names no contact", { contactIds: ["a", "zz"] }, 1, { contactIds: ["a"] }],
      ["member ids kept only trimmed", { contactIds: [" a", "b "] }, 1, { contactIds: ["a", "b"] }],
      ["a repeat that differs by blanks", { contactIds: ["a", " a ", "b"] }, 0, { contactIds: ["a", "b"] }],
      ["a member that is blank", { contactIds: ["a", "  "] }, 1, { contactIds: ["a"] }],
      ["a repeated member", { contactIds: ["b", "a", "b"] }, 0, { contactIds: ["b", "a"] }],
      ["members that are no list", { contactIds: "a" }, 0, { contactIds: [] }],
      ["a description to trim", { description: " Sport " }, 0, { description: "Sport" }],
      ["a blank description", { description: "  " }, 0, {}],
      ["a bad id", { id: "" }, 1, {}],
    ])("repairs a group with %s", (_name, fields, repaired, expected) => {
      const entry = storedGroup(fields);
      for (const key of Object.keys(entry)) if (entry[key] === undefined) delete entry[key];
      const { db, report } = repairDatabase(file({ contacts: [stored("a"), stored("b")], groups: [entry] }));
      expect(report).toEqual({ ...clean, repaired });
      expect(db.groups[0]).toMatchObject({ name: "Verein", color: "teal", contactIds: ["a", "b"], ...expected });
      if (!("description" in expected)) expect(db.groups[0]).not.toHaveProperty("description");
    });

    it("builds groups in field order and drops entries that are no objects", () => {
      const { db, report } = repairDatabase(
        file({ groups: [5, { contactIds: [], createdAt: old, name: "A", description: "d", color: "red", id: "g", updatedAt: old }] }),
      );
      expect(report).toEqual({ ...clean, dropped: 1 });
      expect(Object.keys(db.groups[0])).toEqual(["id", "name", "description", "color", "contactIds", "createdAt", "updatedAt"]);
    });
  });

  describe("legacy tags", () => {
    it("turns tags differing in letter case into one new group", () => {
      const { db, report } = repairDatabase(
        file({
          version: 2,
          contacts: [stored("a", { tags: ["Team", "Team "] }), stored("b", { tags: [" team "] })],
        }),
      );
      expect(report).toEqual({ ...clean, tagsConverted: 2 });
      expect(db.groups).toHaveLength(1);
      expect(db.groups[0]).toMatchObject({ name: "Team", color: colorForName("Team"), contactIds: ["a", "b"] });
      expect(Object.keys(db.groups[0])).toEqual(["id", "name", "color", "contactIds", "createdAt", "updatedAt"]);
      expect(db.groups[0].createdAt).toBe(runTime);
      expect(db.contacts.every((c) => !("tags" in c))).toBe(true);
      expect(db.version).toBe(2);
    });

    it("adds tagged contacts to the first group of that name and stamps it", () => {
      const { db, report } = repairDatabase(
        file({
          contacts: [stored("a", { tags: ["Team"] }), stored("b", { tags: ["team", "Chor"] }), stored("c")],
          groups: [
            { id: "g1", name: "TEAM", color: "red", contactIds: ["c", "b"], createdAt: old, updatedAt: old },
            { id: "g2", name: "team", color: "red", contactIds: [], createdAt: old, updatedAt: old },
            { id: "g3", name: "Chor", color: "red", contactIds: ["b"], createdAt: old, updatedAt: old },
          ],
        }),
      );
      expect(report).toEqual({ ...clean, tagsConverted: 3 });
      expect(db.groups.map((g) => [g.name, g.contactIds, g.updatedAt])).toEqual([
        ["TEAM", ["c", "b", "a"], runTime],
        ["team", [], old],
        ["Chor", ["b"], runTime], // stamped even when nobody was new
      ]);
    });

    it("makes groups named like object keys", () => {
      const { db, report } = repairDatabase(
        file({ contacts: [stored("a", { tags: ["__proto__", "constructor", "toString"] })] }),
      );
      expect(report.tagsConverted).toBe(3);
      expect(db.groups.map((g) => [g.name, g.contactIds])).toEqual([
        ["__proto__", ["a"]],
        ["constructor", ["a"]],
        ["toString", ["a"]],
      ]);
    });

    it("ignores the tags of dropped contacts", () => {
      const { db, report } = repairDatabase(
        file({ contacts: [stored("a", { firstName: "", lastName: "", tags: ["Team"] })] }),
      );
      expect(db.groups).toEqual([]);
      expect(report).toEqual({ ...clean, dropped: 1 });
    });
  });

  describe("events", () => {
    function storedEvent(fields: Record<string, unknown>): Record<string, unknown> {
      return { id: "e", name: "Sommerfest", eventDate: old, attendees: [], createdAt: old, updatedAt: old, ...fields };
    }
    const people = {
      contacts: [stored("a"), stored("b")],
      groups: ["g", "a"].map((id) => ({ id, name: "G", color: "red", contactIds: [], createdAt: old, updatedAt: old })),
    };

    it.each([
      ["clean", {}, 0, {}],
      ["a date alone", { eventDate: "2024-05-01" }, 1, { eventDate: "2024-05-01T00:00:00.000Z" }],
      ["no date", { eventDate: undefined }, 1, { eventDate: runTime }],
      ["a date given as a number", { eventDate: 1714521600000 }, 1, { eventDate: runTime }],
      ["an empty name", { name: "" }, 1, { name: "Unbenanntes Event" }],
      ["an attendee that is no object", { attendees: ["a"] }, 1, { attendees: [] }],
      ["an attendee naming nothing known", { attendees: [{ contactId: "zz" }, { groupId: "zz" }, {}] }, 1, { attendees: [] }],
      ["a repeated contact", { attendees: [{ contactId: "a" }, { contactId: "a" }] }, 1, { attendees: [{ contactId: "a" }] }],
      ["a repeated group", { attendees: [{ groupId: "g" }, { groupId: "g" }] }, 1, { attendees: [{ groupId: "g" }] }],
      ["a contact and a group in one attendee", { attendees: [{ contactId: "a", groupId: "g" }] }, 0, { attendees: [{ contactId: "a" }] }],
      ["an unknown contact beside a known group", { attendees: [{ contactId: "zz", groupId: "g" }] }, 0, { attendees: [{ groupId: "g" }] }],
      ["a contact and a group that share an id", { attendees: [{ contactId: "a" }, { groupId: "a" }] }, 0, { attendees: [{ contactId: "a" }, { groupId: "a" }] }],
      ["a contact id kept only trimmed", { attendees: [{ contactId: " a " }] }, 1, { attendees: [{ contactId: "a" }] }],
      ["a group id kept only trimmed", { attendees: [{ groupId: "g " }] }, 1, { attendees: [{ groupId: "g" }] }],
      ["a blank contact id beside a known group", { attendees: [{ contactId: "  ", groupId: "g" }] }, 0, { attendees: [{ groupId: "g" }] }],
      ["a repeat that differs by blanks", { attendees: [{ contactId: "a" }, { contactId: "a " }] }, 1, { attendees: [{ contactId: "a" }] }],
      ["location and description to trim", { location: " Halle ", description: "  " }, 0, { location: "Halle" }],
    ])("repairs an event with %s", (_name, fields, repaired, expected) => {
      const entry = storedEvent(fields);
      for (const key of Object.keys(entry)) if (entry[key] === undefined) delete entry[key];
      const { db, report } = repairDatabase(file({ ...people, events: [entry] }));
      expect(report).toEqual({ ...clean, repaired });
      expect(db.events[0]).toMatchObject({ name: "Sommerfest", eventDate: old, attendees: [], ...expected });
    });

    it("builds events in field order and drops entries that are no objects", () => {
      const { db, report } = repairDatabase(
        file({ events: [null, { attendees: [], location: "L", eventDate: old, description: "D", name: "E", id: "e", updatedAt: old, createdAt: old }] }),
      );
      expect(report).toEqual({ ...clean, dropped: 1 });
      expect(Object.keys(db.events[0])).toEqual([
        "id", "name", "description", "eventDate", "location", "attendees", "createdAt", "updatedAt",
      ]);
    });
  });

  it.each([
    [[["b", "a", "a"]], [["a", "b"]]],
    [[["a", "zz"]], []],
    [[["a"]], []],
    [[["b", 5, "a"], "x", ["a", "b"]], [["a", "b"], ["a", "b"]]],
    [[["ä", "Z", "a"]], [["Z", "a", "ä"]]], // code units, not German order
    [[[" b", "a ", "a"]], [["a", "b"]]],
    ["none", []],
  ])("reads the distinct persons %j as %j, counting nothing", (value, expected) => {
    const contacts = ["a", "b", "Z", "ä"].map((id) => stored(id));
    const { db, report } = repairDatabase(file({ contacts, distinctPersons: value }));
    expect(db.distinctPersons).toEqual(expected);
    expect(report).toEqual(clean);
  });

  it("leaves its input untouched and counts nothing in its own output", () => {
    const input = deepFreeze(
      file({
        version: 2,
        contacts: [
          stored(" a ", { tags: ["Team"], archived: "no", birthday: "1980-05-17T10:00:00" }),
          stored("a"),
          stored("n", { firstName: "", lastName: "" }),
          stored("p", { avatarFile: "../x" }),
        ],
        groups: [{ id: "g", name: " ", contactIds: ["a", "n", 3] }],
        events: [{ id: "e", name: "E", eventDate: "2024-05-01", attendees: [{ groupId: "g" }, { groupId: "g" }, "x"] }],
        distinctPersons: [["p", "a", "n"]],
      }),
    );
    const before = structuredClone(input);
    const first = repairDatabase(input);
    expect(input).toEqual(before);
    expect(first.report).toEqual({ repaired: 5, dropped: 1, unreadableBirthdays: 0, tagsConverted: 1 });

    const again = repairDatabase(JSON.parse(JSON.stringify(first.db)));
    expect(again.report).toEqual(clean);
    expect(again.db).toEqual(first.db);
  });
});

describe("a contact already in the stored form", () => {
  const canonical = {
    id: "a", firstName: "Jürgen", lastName: "Öz", email: "j@beispiel.de", phone: "+49 30 1", mobile: "0170 1", company: "Firma",
    street: "Weg 1", city: "Köln", zip: "50667", country: "DE", birthday: "1980-05-17", notes: " so ", avatarFile: "a.jpg",
    avatarDataUrl: "data:image/png;base64,AA==", archived: true, createdAt: old, updatedAt: old,
  };
  const { id: _id, ...afterId } = canonical;

  it("is kept as it is, and the next load gives the same text", () => {
    const entry = { ...canonical };
    const { db, report } = repairDatabase(file({ contacts: [entry] }));
    expect(db.contacts[0]).toBe(entry);
    expect(JSON.stringify(db.contacts[0])).toBe(JSON.stringify(canonical));
    expect(report).toEqual(clean);
  });

  it.each([
    ["with its keys in another order", { ...afterId, id: "a" }],
    ["with a key the repair leaves out", { ...canonical, extra: 1 }],
    ["with legacy tags", { ...canonical, tags: [] }],
    ["with a name to trim", { ...canonical, firstName: " Jürgen" }],
    ["with an empty city", { ...canonical, city: "" }],
    ["with a birthday of another form", { ...canonical, birthday: "1980-05-17T10:00:00" }],
    ["with notes of another kind", { ...canonical, notes: 3 }],
    ["with a photo name that leaves the folder", { ...canonical, avatarFile: "../a.jpg" }],
    ["with an inline photo that is no data URL", { ...canonical, avatarDataUrl: "http://x" }],
    ["with a time of another form", { ...canonical, updatedAt: "2024-01-01" }],
    ["without its change time", (({ updatedAt: _u, ...rest }) => rest)(canonical)],
  ])("is written anew %s, in the stored form", (_case, entry) => {
    const { db } = repairDatabase(file({ contacts: [entry] }));
    const written = db.contacts[0];
    expect(written).not.toBe(entry);
    const keys = Object.keys(canonical);
    expect(Object.keys(written)).toEqual(keys.filter((key) => key in written));
    const again = repairDatabase(JSON.parse(JSON.stringify(db)));
    expect(again.db.contacts[0]).toEqual(written);
  });

  it("is copied when it joins a database, where its giver may still hold it", () => {
    const entry = { ...canonical };
    const { db } = repairJoining({ contacts: [entry] }, { contacts: [], groups: [] });
    expect(db.contacts[0]).not.toBe(entry);
    expect(db.contacts[0]).toEqual(entry);
  });
});

describe("repairDatabaseInSlices", () => {
  it("gives what the repair in one go gives, pausing between slices of a large book", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    try {
      const contacts = Array.from({ length: 3_000 }, (_, i) =>
        stored(i % 7 === 0 ? "dup" : `c${i}`, { tags: i % 5 === 0 ? ["Team"] : undefined, archived: i % 11 === 0 ? "ja" : false }),
      );
      const input = file({ version: 2, contacts, groups: [{ id: "g", name: "team", contactIds: ["c1", "c2", "weg"] }], events: [{ id: "e", name: "E" }] });
      let made = 0;
      const ids = vi.spyOn(crypto, "randomUUID").mockImplementation(() => `00000000-0000-4000-8000-${String(++made).padStart(12, "0")}`);
      const whole = repairDatabase(input);
      made = 0;
      let pauses = 0;
      // Every chance to pause is taken.
      const sliced = await repairDatabaseInSlices(input, async () => void pauses++, 0);
      ids.mockRestore();
      expect(sliced).toEqual(whole);
      expect(pauses).toBeGreaterThan(3);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("repairJoining", () => {
  it("reads records as a file's, with references to the known records holding and their ids taken", () => {
    const { db, report } = repairJoining(
      {
        contacts: [stored(" neu ", { tags: ["Team"], birthday: "5.3.1990" }), stored("alt", { firstName: "Zweiter" })],
        groups: [{ id: "g", name: "G", color: "red", contactIds: [" alt", "neu", "weg"] }],
        events: [{ id: "e", name: "E", eventDate: old, attendees: [{ contactId: "alt" }, { groupId: "bekannt " }, { groupId: "g" }] }],
        distinctPersons: [["alt", "neu"], ["alt", "weg"]],
      },
      { contacts: ["alt"], groups: ["bekannt"] },
    );
    const [neu, second] = db.contacts;
    expect(neu).toMatchObject({ id: "neu", birthday: "1990-03-05" });
    expect(second.id).not.toBe("alt");
    expect(db.groups).toHaveLength(1);
    expect(db.groups[0].contactIds).toEqual(["alt", "neu"]);
    expect(db.events[0].attendees).toEqual([{ contactId: "alt" }, { groupId: "bekannt" }, { groupId: "g" }]);
    expect(db.distinctPersons).toEqual([["alt", "neu"]]);
    // The second contact's taken id, the group's unknown member and the event's trimmed group id.
    expect(report).toMatchObject({ repaired: 3, tagsConverted: 0 });
  });
});

describe("repairSummary", () => {
  const report = (fields: Partial<typeof clean>) => ({ ...clean, ...fields });
  it.each([
    [report({}), null],
    [report({ tagsConverted: 4 }), null],
    [report({ repaired: 1 }), "1 Datensatz repariert"],
    [report({ repaired: 1200 }), "1200 Datensätze repariert"],
    [report({ dropped: 1 }), "1 unlesbarer Eintrag entfernt"],
    [report({ dropped: 3 }), "3 unlesbare Einträge entfernt"],
    [report({ unreadableBirthdays: 1 }), "1 unlesbarer Geburtstag entfernt"],
    [report({ unreadableBirthdays: 2 }), "2 unlesbare Geburtstage entfernt"],
    [report({ repaired: 2, dropped: 1, tagsConverted: 9 }), "2 Datensätze repariert, 1 unlesbarer Eintrag entfernt"],
    [report({ repaired: 1, dropped: 1, unreadableBirthdays: 1 }), "1 Datensatz repariert, 1 unlesbarer Eintrag entfernt, 1 unlesbarer Geburtstag entfernt"],
  ])("writes %j as %j", (counts, text) => {
    expect(repairSummary(counts)).toBe(text);
  });
});
