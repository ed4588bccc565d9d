import { describe, expect, it } from "vitest";
import { group } from "../model/testing/records";
import { groupChips, shownChips } from "./groupChips";

describe("groupChips", () => {
  const sizes = [
    { group: group("big", "Groß"), count: 2 },
    { group: group("small", "Klein"), count: 1 },
    { group: group("empty", "Leer"), count: 0 },
  ];

  it("drops empty chips unless active", () => {
    expect(groupChips(sizes, new Set()).map((c) => c.group.id)).toEqual(["big", "small"]);
    expect(groupChips(sizes, new Set(["empty"])).map((c) => c.group.id)).toEqual(["big", "small", "empty"]);
  });
});

describe("shownChips", () => {
  const chips = Array.from({ length: 22 }, (_, i) => ({ group: group(`g${i}`, `G${i}`), count: 22 - i }));

  it.each([
    { expanded: false, active: [], shown: 20 },
    { expanded: false, active: ["g21"], shown: 21, last: "g21" },
    { expanded: false, active: ["g3"], shown: 20 },
    { expanded: true, active: [], shown: 22 },
  ])("expanded $expanded, active $active: $shown chips", ({ expanded, active, shown, last }) => {
    const result = shownChips(chips, expanded, new Set(active));
    expect(result).toHaveLength(shown);
    if (last) expect(result[result.length - 1].group.id).toBe(last);
  });
});
