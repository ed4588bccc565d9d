import { describe, expect, it } from "vitest";
import type { Contact } from "../../model";
import { draftCases } from "./draftCases";
import { draftsAsContacts, tempDraftsOf } from "./drafts";
import { StoredContactsIndex } from "./storedIndex";
import { randomBook, randomDistinctSets, randomDrafts, seeded } from "./testing/randomBooks";
import { referenceCases } from "./testing/referencePlanner";

const now = "2025-06-01T08:00:00.000Z";

describe("draftCases", () => {
  it("gives the cases with a draft that grouping the whole book gives, in the same order", () => {
    const random = seeded(5);
    const index = new StoredContactsIndex();
    for (let round = 0; round < 400; round++) {
      const stored = randomBook(random, Math.floor(random() * 14), `s${round}-`);
      const temps = draftsAsContacts(tempDraftsOf(randomDrafts(random, 1 + Math.floor(random() * 6), false)), now);
      const sets = randomDistinctSets(random, stored);
      const drafted = new Set<Contact>(temps);
      const expected = referenceCases(stored, temps, sets).filter((found) => found.contacts.some((c) => drafted.has(c)));
      index.sync(stored);
      expect(draftCases(index, temps, sets)).toEqual(expected);
    }
  }, 30_000);
});
