import { describe, expect, it } from "vitest";
import { setGroupMemberships, type Database, type Enrichment, type MembershipAssignment, type NewContactDraft } from "../model";
import { contact, database, deepFreeze, group } from "../model/testing/records";
import { commitImportChange } from "./importChanges";
import { fields } from "./testing/fixtures";

const now = "2026-05-04T10:00:00.000Z";

/** The groups with the ids of new ones replaced by their names, which the
 * ids of new groups are drawn at random. */
function groupsOf(db: Database, before: Database) {
  const known = new Set(before.groups.map((g) => g.id));
  return db.groups.map((g) => ({ ...g, id: known.has(g.id) ? g.id : `neu:${g.name}` }));
}

describe("commitImportChange's memberships", () => {
  const stored = deepFreeze(
    database({
      contacts: [contact("eva", { firstName: "Eva", lastName: "Lind" }), contact("zoe", { firstName: "Zoe", lastName: "Alt" })],
      groups: [group("chor1", "Chor", ["eva"]), group("chor2", "chor", []), group("ver", "Verein", ["zoe"])],
    }),
  );
  const added: NewContactDraft[] = [
    { contact: contact("n1", { firstName: "Dora" }), groups: ["CHOR", " Kunden ", "chor"] },
    { contact: contact("n2", { firstName: "Emil" }), groups: [] },
    { contact: contact("n3", { firstName: "Fritz" }) },
    { contact: contact("n4", { firstName: "Gesa" }), groups: ["kunden", "", "Neu 2024"] },
    { contact: contact("n5", { firstName: "Hilke" }), groups: ["Verein"] },
  ];
  const enrich: Enrichment[] = [
    { targetId: "zoe", source: { contact: fields("Zoe", "Alt"), groups: ["KUNDEN", "Chor", "Nur Alt"] } },
    { targetId: "eva", source: { contact: fields("Eva", "Lind", { city: "Kiel" }), groups: ["Chor"] } },
    { targetId: "eva", source: { contact: fields("Eva", "Lind"), groups: ["Nur Alt", "chor"] } },
    { targetId: "zoe", source: { contact: fields("Zoe", "Alt"), groups: ["nur alt", "Verein"] } },
  ];

  it("are those of setting each new contact's groups exactly, then adding each enriched one to the groups it is in none of", () => {
    const { db } = commitImportChange(stored, added, enrich, now);
    const withContacts = { ...stored, contacts: [...stored.contacts.map((c) => (c.id === "eva" ? db.contacts[0] : c)), ...added.map((a) => a.contact)] };
    const assignments: MembershipAssignment[] = [
      ...added.flatMap(({ contact: { id }, groups }) => (groups?.some((name) => name.trim() !== "") ? [{ contactId: id, names: groups }] : [])),
      { contactId: "zoe", names: ["KUNDEN", "Chor", "Nur Alt"], addOnly: true },
      { contactId: "eva", names: ["Nur Alt"], addOnly: true },
      { contactId: "zoe", names: ["nur alt"], addOnly: true },
    ];
    const expected = setGroupMemberships(withContacts, assignments, now);
    expect(groupsOf(db, stored)).toEqual(groupsOf(expected, stored));
    expect(groupsOf(db, stored).map((g) => [g.name, g.contactIds])).toEqual([
      ["Chor", ["eva", "n1", "zoe"]],
      ["chor", ["n1", "zoe"]],
      ["Verein", ["zoe", "n5"]],
      ["Kunden", ["n1", "n4", "zoe"]],
      ["Neu 2024", ["n4"]],
      ["Nur Alt", ["zoe", "eva"]],
    ]);
  });
});
