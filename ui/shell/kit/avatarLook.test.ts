import { describe, expect, it } from "vitest";
import { avatarGradientFor, avatarGradients, initialsOf } from "./avatarLook";

describe("initialsOf", () => {
  it.each([
    ["Anna", "Schmidt", "AS"],
    ["  anna", " schmidt ", "AS"],
    ["élodie", "", "É"],
    ["", "müller", "M"],
    ["", "", "?"],
    ["   ", "\t", "?"],
  ])("%j %j gives %j", (first, last, expected) => {
    expect(initialsOf(first, last)).toBe(expected);
  });
});

describe("avatarGradientFor", () => {
  it.each([
    // "a" hashes to 97.
    ["a", 1],
    // A lone blank (both names empty) hashes to 32.
    [" ", 0],
    // Negative hash −1,736,088,089: the index comes from its absolute value.
    ["Verein", 1],
    // Hashes to exactly −2,147,483,648.
    ["aAgaAYR", 0],
  ])("%j gives gradient %i", (text, index) => {
    expect(avatarGradientFor(text)).toBe(avatarGradients[index]);
  });
});
