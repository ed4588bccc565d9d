import { describe, expect, it } from "vitest";
import { groupsBySize } from "../ui/model/groups";
import { addToGroupsByName, setGroupMemberships, type MembershipAssignment } from "../ui/model/memberships";
import { repairDatabase } from "../ui/model/repair";
import type { Database } from "../ui/model/types";
import { generateDatabase } from "./lib/generateDatabase";
import { alternating, fixed } from "./lib/timing";

// Figures of the database model, each measured against a baseline of the same
// run: the repair against JSON.parse of the same text, and the group
// operations at half and at full size (linear growth doubles the time).

const now = "2025-06-01T08:00:00.000Z";

describe("repair of a parsed database", () => {
  it.each([
    ["current schema", false],
    ["earlier schema with tags and inline photos", true],
  ])("at 50,000 contacts, 1,000 groups, 500 events (%s)", (name, legacy) => {
    const text = JSON.stringify(generateDatabase({ contacts: 50_000, groups: 1_000, events: 500, legacy }));
    const parsed: unknown = JSON.parse(text);
    const { report } = repairDatabase(parsed);
    if (!legacy) expect(report).toEqual({ repaired: 0, dropped: 0, unreadableBirthdays: 0, tagsConverted: 0 });

    const [parseMs, repairMs] = alternating(
      () => JSON.parse(text),
      () => repairDatabase(parsed),
    );
    console.log(
      `repair (${name}), ${fixed(text.length / 2 ** 20, 1)} MiB: JSON.parse ${fixed(parseMs, 1)} ms, ` +
        `repair ${fixed(repairMs, 1)} ms, ratio ${fixed(repairMs / parseMs)} (goal at most 1.3)`,
    );
  });
});

interface Sized {
  db: Database;
  assignments: MembershipAssignment[];
  addIds: string[];
  addNames: string[];
}

/** A database of the given number of contacts, with groups and events in
 * proportion, and the inputs of the operations, also in proportion. */
function sized(contacts: number): Sized {
  const db = generateDatabase({ contacts, groups: contacts / 50, events: contacts / 100, seed: 7 });
  const names = db.groups.map((g) => g.name);
  const assignments: MembershipAssignment[] = [];
  for (let i = 0; i < db.contacts.length; i += 10) {
    // Every tenth contact gets three groups, some by a name in other letter
    // case and one new group per hundred contacts.
    assignments.push({
      contactId: db.contacts[i].id,
      names: [names[i % names.length], names[(i * 7) % names.length].toUpperCase(), `Neu ${Math.floor(i / 100)}`],
      addOnly: i % 20 === 0,
    });
  }
  const addIds = db.contacts.filter((_, i) => i % 10 === 3).map((c) => c.id);
  const addNames = [names[0], names[1].toLowerCase(), names[names.length - 1], "Ganz neu"];
  return { db, assignments, addIds, addNames };
}

describe("group operations grow linearly", () => {
  it("at 25,000 and at 50,000 contacts", () => {
    const half = sized(25_000);
    const full = sized(50_000);
    const memberships = (s: Sized) => s.db.groups.reduce((n, g) => n + g.contactIds.length, 0);
    console.log(
      `inputs: ${memberships(half)} and ${memberships(full)} memberships, ` +
        `${half.db.groups.length} and ${full.db.groups.length} groups`,
    );
    const operations: [string, (s: Sized) => unknown][] = [
      // The platform's own growth for comparison: hash tables of strings slow
      // down per entry once they outgrow the processor's caches.
      ["baseline: a Set of every member id", (s) => new Set(s.db.groups.flatMap((g) => g.contactIds))],
      ["setGroupMemberships (a tenth of the contacts)", (s) => setGroupMemberships(s.db, s.assignments, now)],
      ["addToGroupsByName (a tenth of the contacts, 4 names)", (s) => addToGroupsByName(s.db, s.addIds, s.addNames, now)],
      ["groupsBySize", (s) => groupsBySize(s.db.groups, s.db.contacts)],
    ];
    for (const [name, run] of operations) {
      const [halfMs, fullMs] = alternating(
        () => run(half),
        () => run(full),
      );
      console.log(
        `${name}: ${fixed(halfMs)} ms at 25,000, ${fixed(fullMs)} ms at 50,000, ` +
          `growth ${fixed(fullMs / halfMs)} (linear is about 2)`,
      );
    }
  });
});
