import { afterEach, describe, expect, it, vi } from "vitest";
import { compareGerman } from "../model";
import { forgetTextOrders, hasTextOrder, prepareTextOrder, textOrder } from "./sortOrder";

afterEach(() => {
  forgetTextOrders();
  vi.useRealTimers();
});

/** The texts in the order their ranks give, ties in given order. */
function ordered(texts: readonly string[], name = "column"): string[] {
  const { rankOf } = textOrder(name, texts);
  return texts.filter((text) => text !== "").sort((a, b) => rankOf.get(a)! - rankOf.get(b)!);
}

const words = ["Zander", "äpfel", "Apfel", "apfel", "Öl", "Ober", "10", "9", "a-b", "a_b", "ab", "Straße", "Strasse", "Ren\u00e9", "Rene\u0301"];
const expected = [...words].sort(compareGerman);

describe("textOrder", () => {
  it("ranks in German order, texts the collator holds equal alike", () => {
    expect(ordered(words)).toEqual(expected);
    const { rankOf } = textOrder("column", words);
    expect(rankOf.get("Ren\u00e9")).toBe(rankOf.get("Rene\u0301"));
  });

  it.each([
    { case: "a few new texts", added: ["Apfelbaum", "Ähre", "0"] },
    { case: "many new texts", added: Array.from({ length: 100 }, (_, i) => `Neu ${i} ä`) },
    { case: "mostly new texts", added: Array.from({ length: 400 }, (_, i) => `x${i}`) },
  ])("keeps the order right when the texts change: $case", ({ added }) => {
    const many = Array.from({ length: 300 }, (_, i) => `Name ${i}`);
    textOrder("column", [...words, ...many]);
    const next = [...words.slice(3), ...many, ...added];
    expect(ordered(next)).toEqual([...next].sort(compareGerman));
  });

  it("ties a new text to an equal one it joins", () => {
    textOrder("column", ["Ahrens", "Ren\u00e9", "Zander"]);
    const { rankOf } = textOrder("column", ["Ahrens", "Ren\u00e9", "Zander", "Rene\u0301", "Renate"]);
    expect(rankOf.get("Rene\u0301")).toBe(rankOf.get("Ren\u00e9"));
    expect(rankOf.get("Renate")).toBeLessThan(rankOf.get("Ren\u00e9")!);
    expect(rankOf.get("Zander")).toBe(rankOf.get("Ren\u00e9")! + 1);
  });

  it("puts a column in order in the background, slice by slice", () => {
    vi.useFakeTimers();
    const texts = Array.from({ length: 500 }, (_, i) => `${(i * 7919) % 500} Ü`);
    const done = vi.fn();
    prepareTextOrder("column", () => texts, 50, done);
    vi.advanceTimersToNextTimer();
    expect(hasTextOrder("column")).toBe(false);
    vi.runAllTimers();
    expect(done).toHaveBeenCalledTimes(1);
    expect(hasTextOrder("column")).toBe(true);
    expect(ordered(texts)).toEqual([...texts].sort(compareGerman));
  });

  describe("with refresh, after a change that brought many texts", () => {
    const before = Array.from({ length: 200 }, (_, i) => `Name ${i}`);
    const after = [...before, ...Array.from({ length: 300 }, (_, i) => `Neu ${(i * 7919) % 300} ä`)];

    it("brings a kept order up to date in the background", () => {
      vi.useFakeTimers();
      textOrder("column", before);
      const done = vi.fn();
      prepareTextOrder("column", () => after, 50, done, true);
      vi.runAllTimers();
      expect(done).toHaveBeenCalledTimes(1);
      // The kept order ranks the new texts without being asked for them.
      expect(textOrder("column", []).rankOf.size).toBe(after.length);
      expect(ordered(after)).toEqual([...after].sort(compareGerman));
    });

    it("leaves an order alone that ranks every text, and yields to one kept meanwhile", () => {
      vi.useFakeTimers();
      const whole = textOrder("column", after);
      const done = vi.fn();
      prepareTextOrder("column", () => before, 50, done, true);
      vi.runAllTimers();
      expect(done).toHaveBeenCalledTimes(1);
      expect(textOrder("column", [])).toBe(whole);

      forgetTextOrders();
      textOrder("column", before);
      prepareTextOrder("column", () => after, 50, done, true);
      vi.advanceTimersToNextTimer();
      const meanwhile = textOrder("column", after);
      vi.runAllTimers();
      expect(done).toHaveBeenCalledTimes(2);
      expect(textOrder("column", [])).toBe(meanwhile);
    });
  });
});

