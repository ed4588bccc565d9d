import { expect, it } from "vitest";
import { historyAvatarFiles } from "./avatarFiles";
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
