import { describe, expect, it } from "vitest";
import { jsonTextPieces, type JsonForm } from "./jsonText";
import { contact, database, group } from "./testing/records";

const forms: JsonForm[] = ["compact", "indented"];
const stringified = (value: unknown, form: JsonForm) => (form === "compact" ? JSON.stringify(value) : JSON.stringify(value, null, 2));
const ids = (count: number, prefix = "c") => Array.from({ length: count }, (_, i) => `${prefix}${i}`);

/** The joined pieces against JSON.stringify's text; a difference shows as
 * the few characters around it, as a diff of megabytes would take minutes. */
function expectJsonText(pieces: string[], value: unknown, form: JsonForm): void {
  const made = pieces.join("");
  const expected = stringified(value, form);
  if (made === expected) return;
  let at = 0;
  while (made[at] === expected[at]) at++;
  const around = (text: string) => text.slice(Math.max(0, at - 40), at + 40);
  expect({ form, at, text: around(made) }).toEqual({ form, at, text: around(expected) });
}

// Large values below the top level, which are written a member or a run at
// a time at every depth, with what JSON.stringify treats apart among them.
const nested: [string, unknown][] = [
  ["a large list inside large records", { a: { b: { members: ids(5000), name: "Chor" } }, after: 1 }],
  ["large elements among small ones in lists of lists", [[{ contactIds: ids(3000, "ä") }, "x", null, []], [ids(4000)], 2]],
  [
    "a group of thousands of members amid small groups",
    database({ groups: [group("a", "A"), group("b", "B", ids(20_000)), group("c", "C", ["b1"])], contacts: [contact("b1")] }),
  ],
  [
    "keys, holes, left-out values and own texts deep down",
    {
      deep: {
        ...(JSON.parse('{"b":1,"2":[],"1":{"__proto__":[1]},"__proto__":{"x":"\\ud800"}}') as object),
        gone: undefined,
        fn: () => 1,
        at: new Date(0),
        own: { toJSON: () => undefined },
        sparse: Object.assign(new Array(9000), { 4: "\udc00", 8999: { toJSON: () => "eigen" } }),
      },
    },
  ],
  ["a large record whose only member JSON leaves out", { outer: { gone: { toJSON: () => undefined, list: ids(5000) } } }],
  [
    "elements too large for a run that cannot be parted",
    { list: [{ toJSON: () => undefined, list: ids(5000) }, "x\n".repeat(40_000), new String("y".repeat(40_000)), 3] },
  ],
];

describe("jsonTextPieces", () => {
  it.each(nested)("%s: joined, the text of JSON.stringify in both forms", (_case, value) => {
    for (const form of forms) expectJsonText(Array.from(jsonTextPieces(value, form)), value, form);
  });

  it("parts 50,000 contacts and a group of 50,000 members into short pieces", () => {
    const value = database({
      contacts: Array.from({ length: 50_000 }, (_, i) => contact(`c${i}`, { city: "Köln", notes: "Notiz 😀" })),
      groups: [group("g", "Alle", ids(50_000)), group("h", "Wenige", ["c1"])],
    });
    for (const form of forms) {
      const pieces = Array.from(jsonTextPieces(value, form));
      expectJsonText(pieces, value, form);
      expect(Math.max(...pieces.map((piece) => piece.length)), form).toBeLessThan(1 << 17);
    }
  });

  it("refuses a value that holds itself, as JSON.stringify does", () => {
    const circle: Record<string, unknown> = { list: ids(5000) };
    circle.inner = { back: [circle] };
    for (const form of forms) expect(() => Array.from(jsonTextPieces(circle, form))).toThrow(TypeError);
  });
});
