import { describe, expect, it } from "vitest";
import { sameBytes } from "./verifiedWrite";

describe("sameBytes", () => {
  const base = Uint8Array.from({ length: 11 }, (_, i) => i);
  const changed = (at: number) => base.map((v, i) => (i === at ? v + 1 : v));
  const shifted = (bytes: Uint8Array) => {
    const buffer = new Uint8Array(bytes.length + 1);
    buffer.set(bytes, 1);
    return buffer.subarray(1);
  };

  it.each([
    ["equal", base, base.slice(), true],
    ["different in a whole word", base, changed(2), false],
    ["different in the tail", base, changed(10), false],
    ["shorter", base, base.subarray(0, 10), false],
    ["equal, one of them unaligned", base, shifted(base), true],
    ["different, one of them unaligned", base, shifted(changed(1)), false],
    ["both empty", new Uint8Array(0), new Uint8Array(0), true],
  ])("%s", (_case, a, b, same) => {
    expect(sameBytes(a, b)).toBe(same);
  });
});
