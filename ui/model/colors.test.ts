import { describe, expect, it } from "vitest";
import { colorClasses, colorForName, groupColors, isGroupColor } from "./colors";

/** The hash as plain arithmetic on big integers, to show what a fixture's
 * hash is without relying on 32-bit tricks. */
function referenceHash(name: string): bigint {
  let h = 0n;
  for (let i = 0; i < name.length; i++) h = BigInt.asIntN(32, h * 31n + BigInt(name.charCodeAt(i)));
  return h;
}

describe("colorForName", () => {
  it.each([
    ["", "red"],
    ["a", "violet"], // 97 mod 17 = 12
    ["abc", "pink"], // 96354 mod 17 = 15
    ["Verein", "purple"], // hash -1736088089, 1736088089 mod 17 = 13
    ["aAgaAYR", "sky"], // hash exactly -2^31; 2^31 mod 17 = 9
    ["Team", "emerald"], // hash 2602621
    ["team", "sky"], // hash 3555933: letter case changes the colour
    ["😀", "yellow"], // two surrogate units, 0xd83d * 31 + 0xde00 = 1772899
  ])("gives %j the colour %s", (name, color) => {
    expect(colorForName(name)).toBe(color);
  });

  it("uses fixtures whose hashes are what the table says", () => {
    expect(referenceHash("Verein")).toBe(-1736088089n);
    expect(referenceHash("aAgaAYR")).toBe(-2147483648n);
  });
});

describe("isGroupColor", () => {
  it.each([
    ["red", true],
    ["rose", true],
    ["Red", false],
    [" red", false],
    ["gray", false],
    [undefined, false],
    [3, false],
    [["red"], false],
    [{ toString: () => "red" }, false],
  ])("says %j is %s", (value, expected) => {
    expect(isGroupColor(value)).toBe(expected);
  });
});

describe("the palette", () => {
  it("holds the 17 colours in swatch order", () => {
    expect(groupColors).toEqual([
      "red", "orange", "amber", "yellow", "lime", "green", "emerald", "teal", "cyan",
      "sky", "blue", "indigo", "violet", "purple", "fuchsia", "pink", "rose",
    ]);
  });

  it("gives every colour its four classes", () => {
    for (const color of groupColors) {
      expect(colorClasses(color)).toEqual({
        bg: `bg-${color}-100`,
        text: `text-${color}-700`,
        ring: `ring-${color}-300`,
        dot: `bg-${color}-500`,
      });
    }
  });
});
