import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  activeContactIds,
  isDatabaseShape,
  matchesContactSearch,
  newId,
  repairDatabase,
  type Contact,
  type Database,
  type Event,
} from "../model";
import { contact, database, deepFreeze, event, group } from "../model/testing/records";
import {
  addDemoData,
  buildDemoData,
  countDemoData,
  hasDemoData,
  hasOwnData,
  removeDemoData,
} from "./sampleData";
import { isDemoId } from "./sampleDataIds";
import { demoGroupName, sampleContactId } from "./sampleDataSeeds";

// A Berlin morning; the sample dates count from it.
const buildTime = "2024-05-10T09:00:00";
const stampAtBuild = new Date(buildTime).toISOString();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(buildTime));
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

/** Someone's own address book, with a membership and invitations. */
function ownDatabase(): Database {
  return database({
    contacts: [contact("u1"), contact("u2", { archived: true })],
    groups: [group("ug", "Familie", ["u1", "u2"])],
    events: [event("ue", [{ groupId: "ug" }, { contactId: "u1" }])],
    distinctPersons: [["u1", "u2"]],
  });
}

function guestCount(db: Database, ev: Event): number {
  const active = activeContactIds(db.contacts);
  const guests = new Set<string>();
  for (const attendee of ev.attendees) {
    if (attendee.contactId !== undefined) guests.add(attendee.contactId);
    else {
      const members = db.groups.find((g) => g.id === attendee.groupId)!.contactIds;
      for (const id of members) if (active.has(id)) guests.add(id);
    }
  }
  return guests.size;
}

/** Member and attendee ids that name no record. */
function danglingReferences(db: Database): string[] {
  const contactIds = new Set(db.contacts.map((c) => c.id));
  const groupIds = new Set(db.groups.map((g) => g.id));
  const dangling: string[] = [];
  for (const g of db.groups) for (const id of g.contactIds) if (!contactIds.has(id)) dangling.push(`${g.id} → ${id}`);
  for (const e of db.events) {
    for (const a of e.attendees) {
      const known = a.contactId !== undefined ? contactIds.has(a.contactId) : groupIds.has(a.groupId);
      if (!known) dangling.push(`${e.id} → ${a.contactId ?? a.groupId}`);
    }
  }
  return dangling;
}

describe("the built sample records", () => {
  it("form a database the repair finds nothing to mend in", () => {
    const db = addDemoData(database());
    const parsed: unknown = JSON.parse(JSON.stringify(db));
    expect(isDatabaseShape(parsed)).toBe(true);
    const { db: repaired, report } = repairDatabase(parsed);
    expect(report).toEqual({ repaired: 0, dropped: 0, unreadableBirthdays: 0, tagsConverted: 0 });
    expect(repaired).toEqual(db);
  });

  it("carry fixed sample ids, one per record, and one time stamp", () => {
    const { contacts, groups, events } = buildDemoData();
    expect([contacts.length, groups.length, events.length]).toEqual([12, 6, 3]);
    for (const [kind, records] of [["c", contacts], ["g", groups], ["e", events]] as const) {
      for (const record of records) expect(record.id).toMatch(new RegExp(`^demo-${kind}-[a-z]+$`));
      expect(new Set(records.map((r) => r.id)).size).toBe(records.length);
    }
    const stamps = new Set([...contacts, ...groups, ...events].flatMap((r) => [r.createdAt, r.updatedAt]));
    expect([...stamps]).toEqual([stampAtBuild]);
  });

  it("give each contact the fields of its row", () => {
    const { contacts } = buildDemoData();
    const further = ["mobile", "phone", "company", "street", "zip", "notes"] as const;
    const rows = [
      ["mobile", "phone", "company", "street", "zip", "notes"],
      ["phone", "company", "street", "zip", "notes"],
      ["mobile", "company", "notes"],
      ["phone", "company"],
      ["mobile", "company", "street", "zip", "notes"],
      ["mobile"],
      ["mobile", "street", "zip", "notes"],
      ["phone", "street", "zip"],
      ["mobile", "company"],
      ["mobile", "company", "notes"],
      ["phone", "company"],
      ["notes"],
    ];
    expect(contacts.map((c) => further.filter((field) => c[field] !== undefined))).toEqual(rows);
    for (const c of contacts) {
      for (const field of ["firstName", "lastName", "email", "city", "country"] as const) expect(c[field]).toBeTruthy();
      expect(c.email).toMatch(/@example\.(com|org|net)$/);
      for (const number of [c.phone, c.mobile]) if (number !== undefined) expect(number).toMatch(/^\+\d+ [\d ]+$/);
    }
    expect(contacts.map((c) => c.archived)).toEqual([...Array(11).fill(false), true]);

    const abroad = contacts[4];
    expect(contacts.filter((c) => c.country === abroad.country)).toEqual([abroad]);
    expect(new Set(contacts.map((c) => c.country)).size).toBe(2);
    expect(abroad.zip).toMatch(/^\d{4}$/);
  });

  it("give two birthdays in the coming days, six fixed ones and four none", () => {
    const birthdays = buildDemoData().contacts.map((c: Contact) => c.birthday);
    expect(birthdays[0]).toBe("1986-05-16");
    expect(birthdays[5]).toBe("1989-05-29");
    expect([4, 8, 10, 11].map((i) => birthdays[i])).toEqual([undefined, undefined, undefined, undefined]);
    for (const i of [1, 2, 3, 6, 7, 9]) {
      const year = Number(birthdays[i]!.slice(0, 4));
      expect(birthdays[i]).toMatch(/^\d{4}-\d{2}-\d{2}$/);
      expect(year).toBeGreaterThanOrEqual(1962);
      expect(year).toBeLessThanOrEqual(1995);
    }
  });

  it("hold the groups of the table and a last one with everybody", () => {
    const { contacts, groups } = buildDemoData();
    const index = new Map(contacts.map((c, i) => [c.id, i + 1]));
    expect(groups.map((g) => [g.color, g.contactIds.map((id) => index.get(id))])).toEqual([
      ["rose", [7, 8, 6]],
      ["indigo", [1, 3]],
      ["emerald", [4, 9, 12]],
      ["amber", [2, 5, 11]],
      ["sky", [6, 10]],
      ["violet", [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]],
    ]);
    const last = groups[5];
    expect([last.id, last.name, last.description]).toEqual([
      "demo-g-beispiel",
      demoGroupName,
      "Beispieldaten zum Ausprobieren — jederzeit löschbar.",
    ]);
    expect(new Set(groups.map((g) => g.name.toLowerCase())).size).toBe(6);
    for (const g of groups) expect(g.description).toMatch(/\.$/);
  });

  it("make the first contact the tour's example, in a group with the third", () => {
    const { contacts, groups } = buildDemoData();
    expect(contacts[0].id).toBe(sampleContactId);
    expect(groups[1].contactIds).toEqual([sampleContactId, contacts[2].id]);
  });

  it("let the tour's search tip find the example contact alone", () => {
    const { contacts, groups } = buildDemoData();
    const probe = contacts[0].firstName.slice(0, 3).toLowerCase();
    const found = contacts.filter((c) =>
      matchesContactSearch(
        c,
        probe,
        groups.filter((g) => g.contactIds.includes(c.id)).map((g) => g.name),
      ),
    );
    expect(found).toEqual([contacts[0]]);
  });

  it("hold two events ahead and one past, with their invitations and guest counts", () => {
    const db = addDemoData(database());
    const { contacts, groups, events } = db;
    expect(events.map((e) => e.eventDate)).toEqual([
      "2024-05-22T10:00:00.000Z",
      "2024-06-13T10:00:00.000Z",
      "2024-05-01T10:00:00.000Z",
    ]);
    expect(events[0].attendees).toEqual([
      { groupId: groups[0].id },
      { groupId: groups[2].id },
      { contactId: contacts[4].id },
      { contactId: contacts[9].id },
    ]);
    expect(events[1].attendees).toEqual([{ groupId: groups[2].id }]);
    expect(events[2].attendees).toEqual([{ contactId: contacts[0].id }, { contactId: contacts[2].id }]);
    expect(events.map((e) => guestCount(db, e))).toEqual([7, 2, 2]);
    for (const e of events) expect([e.name, e.description, e.location].every(Boolean)).toBe(true);
  });

  it("keep the archived contact in two groups and out of direct invitations", () => {
    const { contacts, groups, events } = buildDemoData();
    const archived = contacts[11].id;
    expect(groups.filter((g) => g.contactIds.includes(archived)).map((g) => g.id)).toEqual([
      groups[2].id,
      groups[5].id,
    ]);
    expect(events.flatMap((e) => e.attendees).some((a) => a.contactId === archived)).toBe(false);
  });

  it("are built anew each time", () => {
    const first = buildDemoData();
    const second = buildDemoData();
    expect(second).toEqual(first);
    expect(second.contacts[0]).not.toBe(first.contacts[0]);
    expect(second.groups[5].contactIds).not.toBe(first.groups[5].contactIds);
  });
});

describe("recognising sample data", () => {
  const demoContact = contact("demo-c-x");
  it.each([
    ["an empty database", database(), false, false, [0, 0, 0]],
    ["own records only", ownDatabase(), false, true, [0, 0, 0]],
    ["one sample contact", database({ contacts: [demoContact] }), true, false, [1, 0, 0]],
    ["one sample group", database({ groups: [group("demo-g-x", "X")] }), true, false, [0, 1, 0]],
    ["one sample event", database({ events: [event("demo-e-x")] }), true, false, [0, 0, 1]],
    [
      "an own group of sample members",
      database({ contacts: [demoContact], groups: [group("g", "G", ["demo-c-x"])] }),
      true,
      true,
      [1, 0, 0],
    ],
    ["an id with the prefix further in", database({ contacts: [contact("x-demo-c-x")] }), false, true, [0, 0, 0]],
  ])("in %s", (_, db, demo, own, counts) => {
    expect(hasDemoData(db)).toBe(demo);
    expect(hasOwnData(db)).toBe(own);
    expect(countDemoData(db)).toEqual({ contacts: counts[0], groups: counts[1], events: counts[2] });
  });

  it.each([
    ["an empty database", () => database()],
    ["own records", ownDatabase],
  ])("counts 12 contacts, 6 groups and 3 events once added to %s", (_, make) => {
    expect(countDemoData(addDemoData(make()))).toEqual({ contacts: 12, groups: 6, events: 3 });
  });
});

describe("addDemoData", () => {
  it("appends the sample records after the user's own, which stay the same values", () => {
    const own = deepFreeze({ ...ownDatabase(), version: 2 });
    const added = addDemoData(own);
    expect(added.version).toBe(3);
    expect(added.distinctPersons).toBe(own.distinctPersons);
    expect(added.contacts.slice(0, 2)).toEqual(own.contacts);
    added.contacts.slice(0, 2).forEach((c, i) => expect(c).toBe(own.contacts[i]));
    expect(added.groups[0]).toBe(own.groups[0]);
    expect(added.events[0]).toBe(own.events[0]);
    expect(added.contacts.slice(2).every((c) => isDemoId(c.id))).toBe(true);
  });

  it.each([
    ["a sample contact", database({ contacts: [contact("demo-c-anna", { firstName: "Umbenannt" })] })],
    ["a sample group", database({ groups: [group("demo-g-beispiel", "Beispiel")] })],
    ["a sample event", database({ events: [event("demo-e-planung")] })],
  ])("gives back the database itself when it holds %s already", (_, db) => {
    expect(addDemoData(db)).toBe(db);
  });

  it("adds nothing twice", () => {
    const once = addDemoData(ownDatabase());
    expect(addDemoData(once)).toBe(once);
    expect(once.groups.filter((g) => g.name === demoGroupName)).toHaveLength(1);
  });

  it.each([
    ["random UUIDs", () => {}, /^[0-9a-f]{8}-[0-9a-f]{4}-/],
    ["the time-based fallback", () => vi.stubGlobal("crypto", {}), /^[0-9a-z]+$/],
  ])("never reuses an id that %s made", (_, setUp, form) => {
    setUp();
    const ids = Array.from({ length: 200 }, () => newId());
    expect(ids[0]).toMatch(form);
    const db = database({
      contacts: ids.map((id) => contact(id)),
      groups: ids.map((id) => group(id, id)),
      events: ids.map((id) => event(id)),
    });
    const added = addDemoData(db);
    for (const list of [added.contacts, added.groups, added.events]) {
      expect(new Set(list.map((r) => r.id)).size).toBe(list.length);
    }
    expect(countDemoData(added)).toEqual({ contacts: 12, groups: 6, events: 3 });
  });
});

describe("removeDemoData", () => {
  it("gives back the user's records as the very same values", () => {
    const own = deepFreeze(ownDatabase());
    const back = removeDemoData(addDemoData(own));
    expect(back.contacts).toEqual(own.contacts);
    expect(back.groups).toEqual(own.groups);
    expect(back.events).toEqual(own.events);
    back.contacts.forEach((c, i) => expect(c).toBe(own.contacts[i]));
    expect(back.groups[0]).toBe(own.groups[0]);
    expect(back.events[0]).toBe(own.events[0]);
    expect(back.distinctPersons).toBe(own.distinctPersons);
    expect(hasDemoData(back)).toBe(false);
  });

  it("gives back the database itself when it holds no sample data", () => {
    const own = ownDatabase();
    expect(removeDemoData(own)).toBe(own);
  });

  it("keeps lists that hold nothing of the sample data", () => {
    const db = database({
      contacts: [contact("u1"), contact("demo-c-anna")],
      groups: [group("ug", "Familie", ["u1"])],
      events: [event("ue", [{ contactId: "u1" }])],
    });
    const removed = removeDemoData(db);
    expect(removed.contacts).toEqual([db.contacts[0]]);
    expect(removed.groups).toBe(db.groups);
    expect(removed.events).toBe(db.events);
  });

  describe("after the user mixed own and sample records", () => {
    const later = "2024-05-11T08:00:00.000Z";

    function mixed(): Database {
      const db = addDemoData(ownDatabase());
      const [familie, ...demoGroups] = db.groups;
      const [ownEvent, ...demoEvents] = db.events;
      const withChanges: Database = {
        ...db,
        // A sample contact edited, and one deleted (it left its groups then).
        contacts: db.contacts
          .filter((c) => c.id !== "demo-c-otto")
          .map((c) => (c.id === sampleContactId ? { ...c, firstName: "Annika", updatedAt: later } : c)),
        groups: [
          // A sample contact joined an own group.
          { ...familie, contactIds: [...familie.contactIds, "demo-c-mira"] },
          // An own contact joined "Beispiel" and another sample group.
          ...demoGroups.map((g) => ({
            ...g,
            contactIds: [
              ...g.contactIds.filter((id) => id !== "demo-c-otto"),
              ...(g.id === "demo-g-beispiel" || g.id === "demo-g-chor" ? ["u1"] : []),
            ],
          })),
          // An own group made only of sample contacts.
          group("nur", "Nur Beispiele", ["demo-c-jonas", "demo-c-lena"]),
        ],
        events: [
          // The own event invites sample contacts and a sample group beside its own guests.
          { ...ownEvent, attendees: [{ contactId: "demo-c-tim" }, ...ownEvent.attendees, { groupId: "demo-g-chor" }] },
          // An own contact invited to a sample event.
          ...demoEvents.map((e) =>
            e.id === "demo-e-tausch" ? { ...e, attendees: [...e.attendees, { contactId: "u1" }] } : e,
          ),
          event("nur-e", [{ groupId: "nur" }, { contactId: "demo-c-greta" }]),
        ],
        distinctPersons: [...db.distinctPersons, ["demo-c-jonas", "u1"]],
      };
      expect(danglingReferences(withChanges)).toEqual([]);
      return deepFreeze(withChanges);
    }

    it("takes out every sample record, edited ones too, and keeps every own one", () => {
      const db = mixed();
      const removed = removeDemoData(db);
      expect(removed.contacts.map((c) => c.id)).toEqual(["u1", "u2"]);
      expect(removed.groups.map((g) => g.id)).toEqual(["ug", "nur"]);
      expect(removed.events.map((e) => e.id)).toEqual(["ue", "nur-e"]);
      expect(removed.contacts[0]).toBe(db.contacts[0]);
    });

    it("leaves memberships and invitations that name only existing records", () => {
      const removed = removeDemoData(mixed());
      expect(danglingReferences(removed)).toEqual([]);
      expect(repairDatabase(JSON.parse(JSON.stringify(removed))).report).toEqual({
        repaired: 0,
        dropped: 0,
        unreadableBirthdays: 0,
        tagsConverted: 0,
      });
    });

    it("keeps the user's own memberships and invitations in their order, time stamps untouched", () => {
      const db = mixed();
      const removed = removeDemoData(db);
      const [familie, nur] = removed.groups;
      expect(familie).toEqual({ ...db.groups[0], contactIds: ["u1", "u2"] });
      expect(nur).toEqual({ ...db.groups[7], contactIds: [] });
      const [ownEvent, nurEvent] = removed.events;
      expect(ownEvent).toEqual({ ...db.events[0], attendees: [{ groupId: "ug" }, { contactId: "u1" }] });
      expect(nurEvent).toEqual({ ...db.events[4], attendees: [{ groupId: "nur" }] });
    });

    it("leaves version and distinct persons as they are", () => {
      const db = mixed();
      const removed = removeDemoData(db);
      expect(removed.version).toBe(db.version);
      expect(removed.distinctPersons).toBe(db.distinctPersons);
    });
  });
});
