import { describe, expect, it } from "vitest";
import { colorClasses, colorForName } from "../model";
import { contact, group } from "../model/testing/records";
import { commitGroupName, fieldsFromTexts, groupChipColor, groupSuggestions, initialTexts, namesToHandOver } from "./contactFormModel";

const known = [group("g1", "Familie", [], { color: "rose" }), group("g2", "Verein", [], { color: "teal" })];

describe("fieldsFromTexts", () => {
  it("trims every field and leaves out what stays empty", () => {
    const texts = { ...initialTexts(), firstName: "  Anna ", lastName: "", email: "  ", notes: "\n  Hallo  \n", city: " Köln" };
    expect(fieldsFromTexts(texts, false)).toEqual({ firstName: "Anna", lastName: "", notes: "Hallo", city: "Köln", archived: false });
  });

  it("starts from the edited contact and keeps its archived flag", () => {
    const stored = contact("c", { firstName: "Ben", lastName: "Kurz", birthday: "1990-02-30", archived: true });
    expect(fieldsFromTexts(initialTexts(stored), stored.archived)).toEqual({
      firstName: "Ben",
      lastName: "Kurz",
      birthday: "1990-02-30",
      archived: true,
    });
  });
});

describe("commitGroupName", () => {
  it.each([
    { names: [], typed: "  ", result: [] },
    { names: [], typed: "familie", result: ["Familie"] },
    { names: ["Familie"], typed: "FAMILIE", result: ["Familie"] },
    { names: ["Neu"], typed: "neu", result: ["Neu"] },
    { names: ["Familie"], typed: " Chor ", result: ["Familie", "Chor"] },
  ])("$typed onto $names gives $result", ({ names, typed, result }) => {
    expect(commitGroupName(names, typed, known)).toEqual(result);
  });
});

describe("namesToHandOver", () => {
  it.each([
    { names: ["Familie"], typed: "", result: ["Familie"] },
    { names: ["Familie"], typed: " Chor ", result: ["Familie", "Chor"] },
    { names: ["Familie"], typed: "Familie", result: ["Familie"] },
    // Another spelling is handed over as typed; the store matches it.
    { names: ["Familie"], typed: "familie", result: ["Familie", "familie"] },
  ])("$names with $typed typed gives $result", ({ names, typed, result }) => {
    expect(namesToHandOver(names, typed)).toEqual(result);
  });
});

describe("groupSuggestions", () => {
  it("offers the known names not listed in exactly that spelling", () => {
    expect(groupSuggestions([...known, group("g3", "Familie")], ["Verein", "familie"])).toEqual(["Familie"]);
  });
});

describe("groupChipColor", () => {
  it.each([
    { name: "familie", expected: "bg-rose-100 text-rose-700" },
    { name: "Verein", expected: "bg-teal-100 text-teal-700" },
  ])("a known group's colour for $name", ({ name, expected }) => {
    expect(groupChipColor(name, known)).toBe(expected);
  });

  it("the colour the new group will get for an unknown name", () => {
    const classes = colorClasses(colorForName("Weihnachtskarten"));
    expect(groupChipColor("Weihnachtskarten", known)).toBe(`${classes.bg} ${classes.text}`);
  });
});
