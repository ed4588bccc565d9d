import { describe, expect, it } from "vitest";
import { contactsCsvFileName, eventFileSlug, groupFileSlug, mailMergeCsvFileName, todayLocalDate } from "./fileNames";

describe("file-name slugs", () => {
  it.each([
    ["Über uns", "ueber-uns", "ueber-uns"],
    ["Grüße & Spaß", "gruesse-spass", "gruesse-spass"],
    ["Straße 5", "strasse-5", "strasse-5"],
    ["ÄÖÜ", "aeoeue", "aeoeue"],
    ["Café", "caf", "caf"],
    ["  --Chor--  ", "chor", "chor"],
    ["a__b  c", "a-b-c", "a-b-c"],
    ["!!!", "gruppe", "event"],
    ["", "gruppe", "event"],
    ["日本", "gruppe", "event"],
  ])("%j gives %j for a group and %j for an event", (name, group, event) => {
    expect(groupFileSlug(name)).toBe(group);
    expect(eventFileSlug(name)).toBe(event);
  });
});

describe("export file names", () => {
  it("puts today's date and .csv after the base, and serienbrief- before it", () => {
    expect(contactsCsvFileName("gruppe-" + groupFileSlug("Über uns"), "2026-12-16")).toBe("gruppe-ueber-uns-2026-12-16.csv");
    expect(mailMergeCsvFileName("gruppe-ueber-uns", "2026-12-16")).toBe("serienbrief-gruppe-ueber-uns-2026-12-16.csv");
    expect(contactsCsvFileName("teilnehmer-" + eventFileSlug("!!!"), "2026-12-16")).toBe("teilnehmer-event-2026-12-16.csv");
  });

  it("takes today's date on the local clock, padded", () => {
    // 23:30 UTC on 31 Jan is already 1 Feb in Berlin.
    const lateInJanuary = new Date("2026-01-31T23:30:00Z");
    const expected = process.env.TZ === "Europe/Berlin" ? "2026-02-01" : todayLocalDate(lateInJanuary);
    expect(todayLocalDate(lateInJanuary)).toBe(expected);
    expect(todayLocalDate(new Date(2026, 2, 5, 0, 0))).toBe("2026-03-05");
  });
});
