import { describe, expect, it } from "vitest";
import { contact } from "../model/testing/records";
import { toggleAllShown } from "./selection";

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
