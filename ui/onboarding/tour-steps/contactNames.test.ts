import { describe, expect, it } from "vitest";
import { fullNameOrDefault, searchProbe } from "./contactNames";

describe("fullNameOrDefault", () => {
  it.each([
    ["Anna", "Lehmann", "Anna Lehmann"],
    ["Anna", "", "Anna"],
    ["", "Lehmann", "Lehmann"],
    ["  Anna", "Lehmann  ", "Anna Lehmann"],
    ["", "", "Ohne Namen"],
    ["  ", " ", "Ohne Namen"],
  ])("%j %j gives %j", (firstName, lastName, expected) => {
    expect(fullNameOrDefault({ firstName, lastName })).toBe(expected);
  });
});

describe("searchProbe", () => {
  it.each([
    ["Anna", "Lehmann", "Ann"],
    [" Jo ", "Lehmann", "Jo"],
    ["Eva", "Lehmann", "Eva"],
    ["", "Lehmann", "Leh"],
    ["  ", "Ott", "Ott"],
    ["", " Li ", "Li"],
    ["", "", ""],
    ["Ölaf", "", "Öla"],
    // A letter outside the basic plane counts as one.
    ["𝒜𝒷𝒸𝒹", "", "𝒜𝒷𝒸"],
  ])("%j %j gives %j", (firstName, lastName, expected) => {
    expect(searchProbe({ firstName, lastName })).toBe(expected);
  });
});
