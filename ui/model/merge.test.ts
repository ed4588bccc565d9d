import { describe, expect, it } from "vitest";
import {
  allNotes,
  combineNotes,
  defaultMergeChoices,
  defaultNotesChoice,
  distinctValues,
  fillInMerge,
  groupNamesOf,
  hasNoConflicts,
  mergedValues,
  mergeFieldRows,
} from "./merge";
import { contact, deepFreeze, group } from "./testing/records";

describe("combineNotes", () => {
  it.each([
    ["A\n\nB", " B ", "A\n\nB"],
    [" A\n\n B \n\nC ", "B", "A\n\n B \n\nC"],
    ["A", "C", "A\n\nC"],
    [" A ", " C ", "A\n\nC"],
    [undefined, "", undefined],
    [undefined, undefined, undefined],
    [" A ", "  ", " A "],
    ["", "", ""],
    [undefined, " C ", "C"],
    ["  ", "C", "C"],
    // Notes of several paragraphs that are already there are not added again.
    ["A\n\nB", "A\n\nB", "A\n\nB"],
    ["A\n\nB\n\nC", " C \n\nA", "A\n\nB\n\nC"],
    ["A\n\nB", "A\n\n\n\nB", "A\n\nB"],
    ["A\n\nB", "B\n\nD", "A\n\nB\n\nB\n\nD"],
    ["a", "A", "a\n\nA"],
  ])("combines %j with %j into %j", (kept, other, expected) => {
    expect(combineNotes(kept, other)).toBe(expected);
  });

  it("adds nothing when the same notes come in again", () => {
    const once = combineNotes("Kundin seit 2019", "Mag Tee\n\nRuft abends an");
    expect(combineNotes(once, "Mag Tee\n\nRuft abends an")).toBe(once);
  });
});

describe("fillInMerge", () => {
  const kept = deepFreeze(
    contact("k", {
      firstName: "Anna",
      lastName: "",
      email: "anna@example.de",
      phone: "",
      archived: true,
      createdAt: "2020-01-01T00:00:00.000Z",
      updatedAt: "2021-01-01T00:00:00.000Z",
    }),
  );
  const other = deepFreeze(
    contact("o", {
      firstName: "Anne",
      lastName: " Beck ",
      email: "anne@example.de",
      phone: "030 1",
      city: "Berlin",
      avatarFile: "o-1.jpg",
      avatarDataUrl: "data:x",
      notes: "Nachbarin",
      archived: false,
    }),
  );

  it("fills only empty fields, combines notes and keeps the rest of the kept contact", () => {
    const merged = fillInMerge(kept, other);
    expect(merged).not.toBe(kept);
    expect(merged).toEqual({
      id: "k",
      firstName: "Anna",
      lastName: " Beck ",
      email: "anna@example.de",
      phone: "030 1",
      city: "Berlin",
      avatarFile: "o-1.jpg",
      notes: "Nachbarin",
      archived: true,
      createdAt: "2020-01-01T00:00:00.000Z",
      updatedAt: "2021-01-01T00:00:00.000Z",
    });
  });

  it("adds no notes field when neither has notes", () => {
    expect(fillInMerge(contact("a"), contact("b"))).not.toHaveProperty("notes");
  });
});

describe("merge rows", () => {
  const a = contact("a", { firstName: "Anna", lastName: "Beck", company: "Bäckerei", email: "a@x.de", notes: " Tee " });
  const b = contact("b", { firstName: "anna ", lastName: "", company: " bäckerei ", email: "b@x.de", city: "Köln" });
  const c = contact("c", { firstName: "Anna", lastName: "Beck", notes: "tee" });

  it("keeps the first spelling of values that differ in case or blanks", () => {
    expect(distinctValues(["Bäckerei", " bäckerei ", "", "  ", "Konditorei"])).toEqual(["Bäckerei", "Konditorei"]);
  });

  it("makes a row for each filled field, in table order, with conflicts marked", () => {
    const rows = mergeFieldRows([a, b]);
    expect(rows.map((r) => [r.field, r.label, r.conflict])).toEqual([
      ["firstName", "Vorname", false],
      ["lastName", "Nachname", false],
      ["email", "E-Mail", true],
      ["company", "Firma", false],
      ["city", "Ort", false],
    ]);
    expect(rows[3].cells).toEqual([
      { contactId: "a", value: "Bäckerei" },
      { contactId: "b", value: "bäckerei" },
    ]);
    expect(hasNoConflicts([a, b])).toBe(false);
    expect(hasNoConflicts([a, c])).toBe(true);
  });

  it("preselects the primary's value, else the first contact that has one", () => {
    expect(defaultMergeChoices([a, b], "b")).toEqual({
      firstName: "b",
      lastName: "a",
      email: "b",
      company: "b",
      city: "b",
    });
  });

  it("takes the chosen values, empty for a choice that names none of the contacts", () => {
    const values = mergedValues([a, b], { firstName: "a", email: "zz", city: "b" }, "", "a");
    expect(values).toEqual({ firstName: "Anna", lastName: "", email: "", company: "", city: "Köln", notes: "" });
    expect(values).not.toHaveProperty("phone");
  });

  it.each([
    ["__both__", "Tee\n\nunterwegs"],
    ["a", "Tee"],
    ["b", "unterwegs"],
    ["", ""],
    ["zz", ""],
  ])("takes the notes for the choice %j", (choice, notes) => {
    const withNotes = { ...b, notes: " unterwegs " };
    expect(mergedValues([withNotes, a], {}, choice, "a").notes).toBe(notes);
  });

  it("preselects the notes of one contact, or of all when several have some", () => {
    expect(defaultNotesChoice([b, contact("d", { notes: "  " })])).toBe("");
    expect(defaultNotesChoice([b, a])).toBe("a");
    expect(defaultNotesChoice([a, c])).toBe("__both__");
    expect(allNotes([a, c], "c")).toBe("tee");
    expect(allNotes([a, b, c], "a")).toBe("Tee");
  });

  it("names the groups that hold any of the contacts, in German order", () => {
    const groups = [group("1", "Zoo", ["a"]), group("2", "Ärzte", ["b"]), group("3", "Abend", ["x"]), group("4", "Bühne", ["b", "a"])];
    expect(groupNamesOf([a, b], groups)).toEqual(["Ärzte", "Bühne", "Zoo"]);
  });
});
