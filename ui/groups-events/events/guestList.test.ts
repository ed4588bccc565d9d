import { describe, expect, it } from "vitest";
import { activeContactIds, type Contact } from "../../model";
import { contact, deepFreeze, event, group } from "../../model/testing/records";
import { orderEvents } from "./eventOrder";
import { eventGuests, groupsByIdOf, guestIds } from "./guestList";

const names = (contacts: readonly Contact[]) => contacts.map((c) => `${c.firstName} ${c.lastName}`);

describe("eventGuests", () => {
  const contacts = deepFreeze([
    contact("anna", { firstName: "Anna", lastName: "Berg" }),
    contact("ben", { firstName: "Ben", lastName: "Kurz", archived: true }),
    contact("cem", { firstName: "Cem", lastName: "Adler" }),
    contact("dora", { firstName: "Dora", lastName: "Adler", archived: true }),
    contact("eva", { firstName: "Eva", lastName: "Zorn" }),
  ]);
  const groups = deepFreeze([
    group("g1", "Verein", ["cem", "dora", "anna"]),
    group("g2", "Chor", ["eva", "cem"]),
    group("g3", "Nachbarn", ["eva"]),
  ]);
  const activeIds = activeContactIds(contacts);

  it("lists direct guests with the archived, active group members once each, by name", () => {
    const sommerfest = deepFreeze(
      event("e1", [{ groupId: "g2" }, { contactId: "ben" }, { groupId: "g1" }, { contactId: "anna" }, { groupId: "gone" }]),
    );
    const result = eventGuests(sommerfest, contacts, groups, activeIds);
    expect(names(result.guests)).toEqual(["Cem Adler", "Anna Berg", "Ben Kurz", "Eva Zorn"]);
    expect(result.direct.map((c) => c.id)).toEqual(["anna", "ben"]);
    expect([...result.directIds]).toEqual(["ben", "anna"]);
    // In the order of the groups list; a group that is gone is left out.
    expect(result.groups.map((g) => g.name)).toEqual(["Verein", "Chor"]);
    expect(guestIds(sommerfest, groupsByIdOf(groups), activeIds).size).toBe(4);
  });

  it("is empty for an event without invitations", () => {
    const result = eventGuests(event("e2"), contacts, groups, activeIds);
    expect(result.guests).toEqual([]);
    expect(result.groups).toEqual([]);
  });

  it("counts each person once across several large groups", () => {
    const many = Array.from({ length: 50_000 }, (_, i) => contact(`c${i}`, { firstName: "P", lastName: String(i), archived: i % 10 === 0 }));
    const ids = many.map((c) => c.id);
    const big = [group("a", "A", ids.slice(0, 30_000)), group("b", "B", ids.slice(20_000)), group("c", "C", ids)];
    const party = event("p", [{ groupId: "a" }, { groupId: "b" }, { groupId: "c" }, { contactId: "c0" }]);
    const active = activeContactIds(many);
    // 45,000 active members and the one archived contact invited directly.
    expect(guestIds(party, groupsByIdOf(big), active).size).toBe(45_001);
    expect(eventGuests(party, many, big, active).guests.length).toBe(45_001);
  });
});

describe("orderEvents", () => {
  const now = Date.parse("2025-07-05T10:00:00.000Z");
  it("puts upcoming events first, soonest first, then past ones, most recent first", () => {
    const events = [
      event("past-old", [], { eventDate: "2024-01-10T11:00:00.000Z" }),
      event("later", [], { eventDate: "2026-03-05T11:00:00.000Z" }),
      event("today-noon", [], { eventDate: "2025-07-05T10:00:00.000Z" }),
      event("past-recent", [], { eventDate: "2025-07-04T10:00:00.000Z" }),
      event("soon", [], { eventDate: "2025-08-01T10:00:00.000Z" }),
      event("soon-too", [], { eventDate: "2025-08-01T10:00:00.000Z" }),
      event("unreadable", [], { eventDate: "kaputt" }),
    ];
    expect(orderEvents(events, now).map((e) => e.id)).toEqual([
      "today-noon",
      "soon",
      "soon-too",
      "later",
      "unreadable",
      "past-recent",
      "past-old",
    ]);
  });
});
