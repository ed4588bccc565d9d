import { describe, expect, it } from "vitest";
import { contact } from "../model/testing/records";
import { contactPositions } from "./contactList";
import { keepInResult, someSelected, toggleAllRows, toggleAllShown, toggleSelected } from "./selection";

describe("toggleAllShown", () => {
  const rows = ["a", "b", "c"].map((id) => contact(id));
  it.each([
    { name: "nothing selected: every shown row", selected: [], expected: ["a", "b", "c"] },
    { name: "exactly the shown rows: none", selected: ["c", "a", "b"], expected: [] },
    { name: "some shown rows: the others added after them", selected: ["b"], expected: ["b", "a", "c"] },
    { name: "all shown and a hidden one: the hidden one stays", selected: ["x", "a", "b", "c"], expected: ["x"] },
    { name: "as many as shown, one of them hidden: the shown ones added", selected: ["x", "a", "b"], expected: ["x", "a", "b", "c"] },
  ])("$name", ({ selected, expected }) => {
    const selection = new Set(selected);
    expect([...toggleAllShown(selection, rows)]).toEqual(expected);
    expect([...selection]).toEqual(selected);
  });

  it("no shown rows change nothing", () => {
    expect([...toggleAllShown(new Set(["x"]), [])]).toEqual(["x"]);
    expect([...toggleAllShown(new Set(), [])]).toEqual([]);
  });
});

describe("the header tick box over an empty selection", () => {
  const contacts = ["a", "b", "c", "d", "e"].map((id) => contact(id));
  const positions = contactPositions(contacts);
  // The result in sorted order: e, c, a, d; b is filtered out.
  const result = Int32Array.from([4, 2, 0, 3]);
  const rows = [contacts[4], contacts[2], contacts[0]];

  it("selects the shown rows as a Set of their ids would, in their order", () => {
    const selected = toggleAllRows(new Set(), rows, positions, result);
    const expected = new Set(["e", "c", "a"]);
    expect([...selected]).toEqual([...expected]);
    expect(selected.size).toBe(3);
    expect(["a", "b", "c", "d", "e", "x"].map((id) => selected.has(id))).toEqual([true, false, true, false, true, false]);
    const seen: string[] = [];
    selected.forEach((id, key) => seen.push(`${id}=${key}`));
    expect(seen).toEqual(["e=e", "c=c", "a=a"]);
    expect([...selected.entries()]).toEqual([...expected.entries()]);
  });

  it("acts on later ticks as that Set would", () => {
    const selected = toggleAllRows(new Set(), rows, positions, result);
    expect([...toggleAllRows(selected, rows, positions, result)]).toEqual([]);
    expect([...toggleSelected(selected, "c")]).toEqual(["e", "a"]);
    expect([...toggleSelected(selected, "d")]).toEqual(["e", "c", "a", "d"]);
    expect([...keepInResult(selected, (id) => id !== "e")]).toEqual(["c", "a"]);
    expect(someSelected(selected, (id) => id === "a")).toBe(true);
  });
});
