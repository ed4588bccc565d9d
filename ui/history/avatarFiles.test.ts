import { expect, it } from "vitest";
import { historyAvatarFiles } from "./avatarFiles";
import { parseHistory } from "./logText";
import { contact, group, historyEntry } from "./testing/fixtures";

it("names every photo of contact changes once, before then after, in the order first met", () => {
  const photoChange = historyEntry("e2", [
    { kind: "contact", id: "c1", before: contact("c1", { avatarFile: "a.jpg" }), after: contact("c1", { avatarFile: "b.jpg" }) },
  ]);
  const older = historyEntry("e1", [
    { kind: "group", id: "g1", before: null, after: { ...group("g1"), avatarFile: "group.jpg" } as never },
    { kind: "contact", id: "c2", before: contact("c2", { avatarFile: "" }), after: null },
    { kind: "contact", id: "c1", before: null, after: contact("c1", { avatarFile: "a.jpg" }) },
    { kind: "contact", id: "c3", before: null, after: { ...contact("c3"), avatarFile: 42 } as never },
  ]);
  expect(historyAvatarFiles([photoChange, older])).toEqual(["a.jpg", "b.jpg"]);
});

it("names the photos that an entry kept as counts holds, read back from the log, and reads logs without them", () => {
  const lines = [
    { id: "old", at: "2026-01-01T00:00:00.000Z", label: "Alle Daten gelöscht", changes: [], summary: { contacts: 9000, groups: 0, events: 0 } },
    { id: "new", at: "2026-01-02T00:00:00.000Z", label: "Alle Daten gelöscht", changes: [], summary: { contacts: 12000, groups: 0, events: 0 }, avatarFiles: ["a.jpg", 7, "", "b.jpg"] },
    { id: "odd", at: "2026-01-03T00:00:00.000Z", label: "x", changes: [], summary: { contacts: 1, groups: 0, events: 0 }, avatarFiles: "c.jpg" },
  ];
  const { entries, skipped } = parseHistory(lines.map((line) => JSON.stringify(line) + "\n").join(""));
  expect([entries.map((entry) => entry.id), skipped]).toEqual([["odd", "new", "old"], 0]);
  expect(historyAvatarFiles(entries)).toEqual(["a.jpg", "b.jpg"]);
});
