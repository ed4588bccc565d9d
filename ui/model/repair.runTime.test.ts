import { expect, it, vi } from "vitest";
import { nowIso } from "./database";
import { repairDatabase } from "./repair";

// A clock that moves on at every reading, so that a second reading within one
// repair would show up as a second time.
vi.mock("./database", async (importOriginal) => {
  const actual = await importOriginal<typeof import("./database")>();
  let tick = 0;
  return { ...actual, nowIso: vi.fn(() => new Date(Date.UTC(2025, 0, 1) + tick++ * 1000).toISOString()) };
});

it("stamps every default and every tag change of one run with one time", () => {
  const result = repairDatabase({
    contacts: [
      { id: "a", firstName: "A", tags: ["Team", "Chor"] },
      { id: "b", firstName: "B", tags: ["Team"] },
    ],
    groups: [{ id: "g", name: "Chor", color: "red", contactIds: [] }],
    events: [{ id: "e", name: "E", attendees: [] }],
  });
  const { contacts, groups, events } = result.db;
  const stamps = [
    ...contacts.flatMap((c) => [c.createdAt, c.updatedAt]),
    ...groups.flatMap((g) => [g.createdAt, g.updatedAt]),
    ...events.flatMap((e) => [e.createdAt, e.updatedAt, e.eventDate]),
  ];
  expect(new Set(stamps)).toEqual(new Set(["2025-01-01T00:00:00.000Z"]));
  expect(nowIso).toHaveBeenCalledTimes(1);

  repairDatabase({ contacts: [], groups: [], events: [] });
  expect(nowIso).toHaveBeenCalledTimes(2);
});
