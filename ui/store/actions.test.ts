import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { contact, database, deepFreeze, event, group } from "../model/testing/records";
import type { Database } from "../model";
import { addressBook, anna, ben, fields } from "./testing/fixtures";
import { freshStore, type FreshStore } from "./testing/freshStore";

let t: FreshStore;

beforeEach(async () => {
  t = await freshStore("2026-05-04T10:00:00.000Z");
  t.loadedWith(addressBook());
});
afterEach(() => t.close());

const now = "2026-05-04T10:00:00.000Z";
const db = () => t.state().db;
const members = (name: string) => db().groups.find((g) => g.name === name)?.contactIds;
const contactOf = (id: string) => db().contacts.find((c) => c.id === id);

describe("contacts", () => {
  it("createContact with Team and team, where no such group exists, makes one group Team", () => {
    const id = t.state().createContact(fields("Carla"), ["Team", "team"]);
    expect(db().groups.filter((g) => g.name.toLowerCase() === "team").map((g) => [g.name, g.contactIds])).toEqual([["Team", [id]]]);
    expect(contactOf(id)).toEqual({ firstName: "Carla", lastName: "", archived: false, id, createdAt: now, updatedAt: now });
  });

  it.each([
    ["an empty list takes the contact out of every group", [], { Familie: [], Verein: ["ben"] }],
    ["no list leaves its groups", undefined, { Familie: ["anna"], Verein: ["anna", "ben"] }],
    ["a list makes it a member of exactly those", ["verein", "Neu"], { Familie: [], Verein: ["anna", "ben"], Neu: ["anna"] }],
  ])("updateContact: %s", (_, names, expected) => {
    t.state().updateContact("anna", fields("Anna", "Berg"), names);
    expect(Object.fromEntries(db().groups.map((g) => [g.name, g.contactIds]))).toEqual(expected);
  });

  it("updateContact clears a field that the form leaves without value or out, and keeps the photo", () => {
    t.loadedWith(deepFreeze(database({ contacts: [contact("anna", { email: "a@b.de", phone: "1", avatarFile: "anna.jpg" })] })));
    t.state().updateContact("anna", { firstName: "Anna", lastName: "", email: undefined, archived: false });
    expect(contactOf("anna")).toEqual({
      id: "anna",
      firstName: "Anna",
      lastName: "",
      avatarFile: "anna.jpg",
      archived: false,
      createdAt: "2024-01-01T00:00:00.000Z",
      updatedAt: now,
    });
  });

  it("updateContact of an unknown id changes nothing and makes no group", () => {
    const before = db();
    t.state().updateContact("nobody", fields("X"), ["Neu"]);
    expect(db()).toBe(before);
    expect(t.labels()).toEqual([]);
  });

  it("deleteContact takes the contact out of its groups and direct invitations, in one undoable change", () => {
    t.state().deleteContact("anna");
    expect(db().groups.map((g) => [g.contactIds, g.updatedAt])).toEqual([
      [[], "2024-01-01T00:00:00.000Z"],
      [["ben"], "2024-01-01T00:00:00.000Z"],
    ]);
    expect(db().events[0].attendees).toEqual([{ groupId: "g2" }]);
    const [entry] = t.useHistoryStore.getState().entries;
    expect(entry.changes.map((c) => `${c.kind} ${c.id}`)).toEqual(["contact anna", "group g1", "group g2", "event e1"]);
    t.state().performUndo();
    expect(db()).toEqual(addressBook());
  });

  it("bulkArchiveContacts stamps every listed contact, also one that was archived already", () => {
    t.state().bulkArchiveContacts(["anna", "ben"], true);
    expect(db().contacts.map((c) => [c.archived, c.updatedAt])).toEqual([
      [true, now],
      [true, now],
    ]);
  });

  it("bulkDeleteContacts removes every listed contact everywhere", () => {
    t.state().bulkDeleteContacts(["anna", "ben"]);
    expect(db()).toMatchObject({ contacts: [], groups: [{ contactIds: [] }, { contactIds: [] }], events: [{ attendees: [{ groupId: "g2" }] }] });
  });
});

describe("photos", () => {
  const jpeg = "data:image/jpeg;base64,/9j/4AAQ";

  it("setContactAvatar stores the photo, names it in the contact and shows it; null clears it and keeps the file", async () => {
    await t.state().setContactAvatar("anna", jpeg);
    const file = contactOf("anna")?.avatarFile;
    expect(file).toMatch(/^anna-[0-9a-z]+\.jpg$/);
    expect(t.mem.list("avatars")).toEqual([file]);
    const url = t.state().avatarUrls.get("anna");
    expect(url).toMatch(/^blob:/);

    const revoke = vi.spyOn(URL, "revokeObjectURL");
    await t.state().setContactAvatar("anna", null);
    expect(contactOf("anna")).not.toHaveProperty("avatarFile");
    expect(t.state().avatarUrls.has("anna")).toBe(false);
    expect(revoke).toHaveBeenCalledWith(url);
    expect(t.mem.list("avatars")).toEqual([file]);
  });

  it("setContactAvatar fails on a photo that cannot be stored and changes nothing", async () => {
    const before = t.state();
    await expect(t.state().setContactAvatar("anna", "kein Bild")).rejects.toThrow("Ungültiges Bildformat");
    expect(t.state()).toBe(before);
    expect(t.labels()).toEqual([]);
  });

  it("a photo written for a contact deleted meanwhile leaves no display URL behind", async () => {
    const storing = t.state().setContactAvatar("anna", jpeg);
    t.state().deleteContact("anna");
    await storing;
    expect(t.state().avatarUrls.has("anna")).toBe(false);
    expect(t.labels()).toEqual(["„Anna Berg“ gelöscht"]);
  });

  const fileOf = (id: string) => contactOf(id)?.avatarFile ?? "";
  it.each([
    { name: "a second photo replaces the first", urlsMade: 3, act: () => t.state().setContactAvatar("anna", jpeg) },
    {
      name: "a photo is written while its contact is deleted",
      urlsMade: 3,
      act: async () => {
        const storing = t.state().setContactAvatar("ben", jpeg);
        t.state().deleteContact("ben");
        await storing;
      },
    },
    {
      name: "a merge takes the source's photo",
      urlsMade: 2,
      act: async () => t.state().mergeContacts("anna", ["ben"], { avatarFile: fileOf("ben") }),
    },
    {
      name: "a replacement without the photos, and its undo",
      urlsMade: 4,
      act: async () => {
        await t.state().replaceAll(database({ contacts: [anna, ben] }), "Backup wiederhergestellt");
        t.state().performUndo();
        await vi.runAllTimersAsync();
      },
    },
  ])("every photo URL made ends either shown or freed: $name", async ({ act, urlsMade }) => {
    const made = vi.spyOn(URL, "createObjectURL");
    const revoke = vi.spyOn(URL, "revokeObjectURL");
    await t.state().setContactAvatar("anna", jpeg);
    await t.state().setContactAvatar("ben", jpeg);
    await act();

    const urls = made.mock.results.map((result) => result.value as string);
    expect(urls).toHaveLength(urlsMade);
    const shown = new Set(t.state().avatarUrls.values());
    const freed = new Set(revoke.mock.calls.map(([url]) => url));
    expect({
      leaked: urls.filter((url) => !shown.has(url) && !freed.has(url)),
      freedWhileShown: urls.filter((url) => shown.has(url) && freed.has(url)),
    }).toEqual({ leaked: [], freedWhileShown: [] });
  });
});

describe("merging contacts", () => {
  const book = (): Database =>
    deepFreeze(
      database({
        contacts: [
          contact("t", { firstName: "Tina", email: "t@x.de", avatarFile: "t.jpg" }),
          contact("s", { firstName: "Tina", lastName: "Roth", phone: "040 1", notes: "Chor", avatarFile: "s.jpg" }),
          contact("u", { firstName: "U" }),
        ],
        groups: [group("g", "Chor", ["s", "u", "t"]), group("h", "Rest", ["u"])],
        events: [event("e", [{ contactId: "s" }, { groupId: "g" }, { contactId: "t" }]), event("f", [{ contactId: "u" }])],
      }),
    );

  let loaded: Database;
  beforeEach(() => {
    loaded = book();
    t.loadedWith(loaded);
    t.useDataStore.setState({ avatarUrls: new Map([["t", "blob:t"], ["s", "blob:s"]]) });
    vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});
  });

  it("fills the target's empty fields, and a member or guest listed twice stays once, at the first place", () => {
    t.state().mergeContacts("t", ["s"]);
    expect(db().contacts.map((c) => c.id)).toEqual(["t", "u"]);
    expect(contactOf("t")).toMatchObject({ firstName: "Tina", lastName: "Roth", email: "t@x.de", phone: "040 1", notes: "Chor", avatarFile: "t.jpg", updatedAt: now });
    expect(db().groups.map((g) => g.contactIds)).toEqual([["t", "u"], ["u"]]);
    expect(db().groups[1]).toBe(loaded.groups[1]);
    expect(db().events.map((e) => e.attendees)).toEqual([[{ contactId: "t" }, { groupId: "g" }], [{ contactId: "u" }]]);
    expect([...t.state().avatarUrls]).toEqual([["t", "blob:t"]]);
  });

  it.each([
    ["taking the source's photo shows the source's URL", { avatarFile: "s.jpg" }, [["t", "blob:s"]]],
    ["an empty photo leaves neither a file nor a URL", { avatarFile: "" }, []],
  ])("overrides: %s", (_, overrides, urls) => {
    t.state().mergeContacts("t", ["s"], overrides);
    expect(contactOf("t")?.avatarFile).toBe(overrides.avatarFile || undefined);
    expect([...t.state().avatarUrls]).toEqual(urls);
  });

  it("a merge into an unknown contact changes nothing, its photos included", () => {
    const before = t.state();
    t.state().mergeContacts("nobody", ["s", "t"]);
    expect(t.state().db).toBe(before.db);
    expect([...t.state().avatarUrls]).toEqual([["t", "blob:t"], ["s", "blob:s"]]);
    expect(t.state().undo).toBeNull();
  });

  it("an override of notes with an empty text clears them", () => {
    t.state().mergeContacts("t", ["s"], { notes: "", city: "Kiel", phone: undefined });
    expect(contactOf("t")).not.toHaveProperty("notes");
    expect(contactOf("t")).toMatchObject({ city: "Kiel", phone: "040 1" });
  });
});

describe("groups", () => {
  const book = (): Database =>
    deepFreeze(
      database({
        contacts: [contact("a"), contact("b")],
        groups: [group("v", "Verein", ["a"]), group("f", "freunde", ["b"]), group("T", "Team", ["a"]), group("t", "team", ["b"])],
        events: [event("e", [{ groupId: "f" }])],
      }),
    );

  it.each([
    ["Verein to Freunde while freunde exists", "v", "Freunde", "Gruppen „Verein“ und „freunde“ zusammengelegt", true],
    ["Team to TEAM while team exists", "T", "TEAM", "Gruppen „Team“ und „team“ zusammengelegt", true],
    ["Verein to Vereine", "v", "Vereine", "Gruppe „Verein“ bearbeitet", false],
    ["only the colour", "v", "Verein", "Gruppe „Verein“ bearbeitet", false],
  ])("updateGroup renaming %s", (_, id, name, label, merges) => {
    t.loadedWith(book());
    t.state().updateGroup(id, { name, color: "red", description: "neu" });
    expect(t.labels()).toEqual([label]);
    expect(t.state().undo !== null).toBe(merges);
    const renamed = db().groups.find((g) => g.id === id);
    expect(renamed).toMatchObject({ name, color: "red", description: "neu", updatedAt: now });
    expect(db().groups).toHaveLength(merges ? 3 : 4);
  });

  it("a merging rename moves members and invitations over", () => {
    t.loadedWith(book());
    t.state().updateGroup("v", { name: "Freunde", color: "red" });
    expect(db().groups.find((g) => g.id === "v")?.contactIds).toEqual(["a", "b"]);
    expect(db().events[0].attendees).toEqual([{ groupId: "v" }]);
  });

  it("updateGroup clears a description left out", () => {
    t.loadedWith(deepFreeze(database({ groups: [group("v", "Verein", [], { description: "alt" })] })));
    t.state().updateGroup("v", { name: "Verein", color: "blue" });
    expect(db().groups[0]).not.toHaveProperty("description");
  });

  it("createGroup never merges with a group of the same name", () => {
    const id = t.state().createGroup({ name: "familie", color: "teal", contactIds: ["ben"] });
    expect(db().groups.map((g) => [g.id === id ? "new" : g.id, g.name, g.contactIds])).toEqual([
      ["g1", "Familie", ["anna"]],
      ["g2", "Verein", ["anna", "ben"]],
      ["new", "familie", ["ben"]],
    ]);
  });

  it("deleteGroup takes its invitations out and leaves the events' time", () => {
    t.state().deleteGroup("g2");
    expect(db().events[0]).toMatchObject({ attendees: [{ contactId: "anna" }], updatedAt: "2024-01-01T00:00:00.000Z" });
  });

  it("addContactsToGroup appends only those not yet in it, each once", () => {
    t.state().addContactsToGroup("g2", ["ben", "x", "anna", "x", "y"]);
    expect(members("Verein")).toEqual(["anna", "ben", "x", "y"]);
  });

  it("bulkAddToGroups adds to the chosen groups by id and to new ones by name, takes nobody out", () => {
    t.state().bulkAddToGroups(["ben", "ben"], { groupIds: ["g1"], newNames: ["Neu"] });
    expect(db().groups.map((g) => [g.name, g.contactIds, g.updatedAt])).toEqual([
      ["Familie", ["anna", "ben"], now],
      ["Verein", ["anna", "ben"], "2024-01-01T00:00:00.000Z"],
      ["Neu", ["ben"], now],
    ]);
  });

  it("bulkAddToGroups adds only to the chosen one of two groups of the same name", () => {
    t.loadedWith(deepFreeze(database({ groups: [group("v1", "Verein", []), group("v2", "Verein", [])] })));
    t.state().bulkAddToGroups(["anna"], { groupIds: ["v2"], newNames: [] });
    expect(db().groups.map((g) => [g.id, g.contactIds])).toEqual([
      ["v1", []],
      ["v2", ["anna"]],
    ]);
  });

  it("bulkAddToGroups joins a new name to a group that bears it by now, in any letter case", () => {
    t.state().bulkAddToGroups(["ben"], { groupIds: [], newNames: [" familie "] });
    expect(members("Familie")).toEqual(["anna", "ben"]);
    expect(db().groups).toHaveLength(2);
  });

  it("bulkRemoveFromGroups stamps only the groups that lost somebody", () => {
    t.state().bulkRemoveFromGroups(["ben"], ["g1", "g2"]);
    expect(db().groups.map((g) => [g.contactIds, g.updatedAt])).toEqual([
      [["anna"], "2024-01-01T00:00:00.000Z"],
      [["anna"], now],
    ]);
  });
});

describe("events", () => {
  it("createEvent takes the guests given; updateEvent clears what the form leaves out", () => {
    const attendees = [{ contactId: "anna" }];
    const id = t.state().createEvent({ name: "Lesung", eventDate: now, location: "Kiel", attendees });
    expect(db().events[1]).toEqual({ id, name: "Lesung", eventDate: now, location: "Kiel", attendees, createdAt: now, updatedAt: now });
    t.state().updateEvent(id, { name: "Lesung", eventDate: now });
    expect(db().events[1]).not.toHaveProperty("location");
  });

  it("setEventAttendees replaces the guest list whole", () => {
    t.state().setEventAttendees("e1", [{ groupId: "g1" }]);
    expect(db().events[0]).toMatchObject({ attendees: [{ groupId: "g1" }], updatedAt: now });
  });
});
