import { describe, expect, it } from "vitest";
import { contact, deepFreeze } from "../../model/testing/records";
import { combineDrafts, draftsAsContacts, richestContact, tempDraftsOf } from "./drafts";
import { draft } from "./testing/drafts";

describe("tempDraftsOf and draftsAsContacts", () => {
  it("numbers the drafts from 0 and stamps every temporary contact with the one time", () => {
    const drafts = [draft({ firstName: "Anna", email: "a@x" }, ["Chor"]), draft({ lastName: "Huber" })];
    const temps = tempDraftsOf(drafts);
    expect(temps.map((temp) => temp.tempId)).toEqual(["entwurf-0", "entwurf-1"]);
    expect(temps[1].draft).toBe(drafts[1]);
    const time = "2025-06-01T08:00:00.000Z";
    expect(draftsAsContacts(temps, time)).toEqual([
      { firstName: "Anna", lastName: "", email: "a@x", archived: false, id: "entwurf-0", createdAt: time, updatedAt: time },
      { firstName: "", lastName: "Huber", archived: false, id: "entwurf-1", createdAt: time, updatedAt: time },
    ]);
  });
});

describe("tempDraftsOf beside stored ids", () => {
  it.each([
    [[], ["entwurf-0", "entwurf-1"]],
    [["entwurf-1"], ["entwurf-1-0", "entwurf-1-1"]],
    [["entwurf-0", "entwurf-1-1", "x"], ["entwurf-2-0", "entwurf-2-1"]],
  ])("with the ids %j taken gives %j", (taken, ids) => {
    const temps = tempDraftsOf([draft({ firstName: "A" }), draft({ firstName: "B" })], new Set(taken));
    expect(temps.map((temp) => temp.tempId)).toEqual(ids);
  });
});

describe("richestContact", () => {
  it("counts the filled detail fields, notes and photo, not the names", () => {
    const named = contact("named", { firstName: "Anna", lastName: "Meier", email: "a@x" });
    const rich = contact("rich", { firstName: "", phone: "1", notes: "n", avatarFile: "p.jpg" });
    const blank = contact("blank", { email: "  ", phone: "", city: " " });
    expect(richestContact([named, rich, blank]).id).toBe("rich");
  });

  it("gives the earlier contact on a tie", () => {
    expect(richestContact([contact("a", { city: "Bonn" }), contact("b", { zip: "53111" })]).id).toBe("a");
    expect(richestContact([contact("only")]).id).toBe("only");
  });
});

describe("combineDrafts", () => {
  it("fills only empty fields, in order, combines the notes and adds groups without repeats", () => {
    const drafts = deepFreeze([
      draft({ firstName: "Anna", lastName: "Meier", email: "a@x", notes: "Chor" }, ["Chor", "Familie"]),
      draft({ firstName: "Anna", lastName: "Meier", email: "A@X", phone: "0170 1", notes: "Tee" }, ["Familie", "Verein"]),
      draft({ firstName: "Anna", lastName: "Meier", phone: "0170 2", city: "Bonn", notes: "Chor", archived: true }, ["chor"]),
    ]);
    expect(combineDrafts(drafts)).toEqual({
      contact: {
        firstName: "Anna",
        lastName: "Meier",
        email: "a@x",
        phone: "0170 1",
        city: "Bonn",
        notes: "Chor\n\nTee",
        archived: false,
      },
      groups: ["Chor", "Familie", "Verein", "chor"],
    });
  });

  it("copies a single draft without its source", () => {
    const one = { ...draft({ firstName: "Anna" }, ["Chor"]), source: { label: "liste.csv" } };
    const combined = combineDrafts([one]);
    expect(combined).toEqual({ contact: one.contact, groups: ["Chor"] });
    expect(combined.contact).not.toBe(one.contact);
    expect(combined.groups).not.toBe(one.groups);
  });
});
