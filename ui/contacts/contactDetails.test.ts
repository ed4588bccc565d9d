import { describe, expect, it } from "vitest";
import type { Contact } from "../model";
import { contact, event, group } from "../model/testing/records";
import { addressLines, eventsOfContact, groupsOfContact, mailtoLink } from "./contactDetails";

describe("addressLines", () => {
  it.each([
    { fields: { street: "Hauptstr. 1", zip: "10115", city: "Berlin", country: "DE" }, lines: ["Hauptstr. 1", "10115 Berlin", "DE"] },
    { fields: { city: "Berlin", country: "DE" }, lines: ["Berlin", "DE"] },
    { fields: { street: "Hauptstr. 1" }, lines: ["Hauptstr. 1", ""] },
    { fields: { zip: "10115", country: "DE" }, lines: null },
    { fields: {}, lines: null },
  ] as { fields: Partial<Contact>; lines: string[] | null }[])("$fields gives $lines", ({ fields, lines }) => {
    expect(addressLines(contact("x", fields))).toEqual(lines);
  });
});

describe("eventsOfContact", () => {
  const groups = [group("verein", "Verein", ["anna"]), group("other", "Andere", ["ben"])];
  const events = [
    event("early", [{ contactId: "anna" }], { eventDate: "2025-01-10T11:00:00.000Z" }),
    event("viaGroup", [{ groupId: "verein" }], { eventDate: "2026-06-01T10:00:00.000Z" }),
    event("bothWays", [{ contactId: "anna" }, { groupId: "verein" }], { eventDate: "2025-08-01T10:00:00.000Z" }),
    event("notInvited", [{ contactId: "ben" }, { groupId: "other" }], { eventDate: "2027-01-01T10:00:00.000Z" }),
  ];

  it("lists direct and group invitations once each, the latest first", () => {
    const mine = groupsOfContact(groups, "anna");
    expect(mine.map((g) => g.id)).toEqual(["verein"]);
    expect(eventsOfContact(events, "anna", mine).map((e) => e.id)).toEqual(["viaGroup", "bothWays", "early"]);
  });
});

describe("mailtoLink", () => {
  it.each([
    ["anna+test@example.de", "mailto:anna+test@example.de"],
    ["a@b.de?attach=/etc/passwd", "mailto:a@b.de%3Fattach%3D%2Fetc%2Fpasswd"],
    ["a@b.de&cc=x@evil.de", "mailto:a@b.de%26cc%3Dx@evil.de"],
    ["a@b.de#x 100%", "mailto:a@b.de%23x%20100%25"],
    ["a@b.de,c@d.de", "mailto:a@b.de%2Cc@d.de"],
    ["jörg@müller.de", "mailto:j%C3%B6rg@m%C3%BCller.de"],
    ["a\uD800@b.de", "mailto:a%EF%BF%BD@b.de"],
  ])("%s → %s", (address, link) => {
    expect(mailtoLink(address)).toBe(link);
  });
});
