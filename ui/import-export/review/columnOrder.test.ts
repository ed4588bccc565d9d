import { describe, expect, it } from "vitest";
import type { Contact, DraftSource } from "../../model";
import { contact } from "../../model/testing/records";
import { orderMergeColumns } from "./columnOrder";

const ids = (records: Contact[]) => records.map((record) => record.id);

describe("orderMergeColumns", () => {
  it("puts the newest source first, even before a richer stored contact", () => {
    const stored = contact("stored", { firstName: "Anna", email: "a@x.de", phone: "1", city: "Köln", company: "K" });
    const draft = contact("entwurf-0", { firstName: "Anna", email: "a@y.de" });
    const sources = new Map<string, DraftSource>([["entwurf-0", { label: "Liste 2023", year: 2023 }]]);
    expect(ids(orderMergeColumns([stored, draft], sources))).toEqual(["entwurf-0", "stored"]);
  });

  it("places a record that adds a value before one that adds nothing", () => {
    // Sorted by filled count: first, second, third. The second repeats the
    // first; the third brings a new city.
    const first = contact("first", { firstName: "Anna", email: "a@x.de", phone: "1" });
    const second = contact("second", { firstName: "ANNA", email: "A@X.DE" });
    const third = contact("third", { firstName: "Anna", city: "Köln" });
    expect(ids(orderMergeColumns([second, third, first], new Map()))).toEqual(["first", "third", "second"]);
  });

  it.each([
    {
      name: "the most new values wins, a tie goes to the earlier in sorted order",
      records: [
        contact("a", { firstName: "A", email: "a@x", phone: "1", mobile: "2" }),
        contact("b", { firstName: "A", city: "X" }),
        contact("c", { firstName: "A", city: "Y", zip: "1" }),
        contact("d", { firstName: "A", zip: "2" }),
      ],
      order: ["a", "c", "b", "d"],
    },
    {
      name: "records that add nothing go last by filled count, then by year",
      records: [
        contact("rich", { firstName: "A", email: "a@x", phone: "1", city: "X" }),
        contact("entwurf-1", { firstName: "A", email: "a@x" }),
        contact("entwurf-2", { firstName: "A", email: "a@x" }),
        contact("entwurf-3", { firstName: "A", email: "a@x", phone: "1" }),
      ],
      sources: [
        ["entwurf-1", { label: "alt", year: 2020 }],
        ["entwurf-2", { label: "neu", year: 2022 }],
      ] as [string, DraftSource][],
      order: ["entwurf-2", "rich", "entwurf-3", "entwurf-1"],
    },
  ])("$name", ({ records, sources = [], order }) => {
    expect(ids(orderMergeColumns(records, new Map(sources)))).toEqual(order);
  });

  it("keeps a draft without a year level with stored records", () => {
    const stored = contact("stored", { firstName: "A", email: "a@x", phone: "1" });
    const draft = contact("entwurf-0", { firstName: "A", email: "b@x" });
    const sources = new Map<string, DraftSource>([["entwurf-0", { label: "liste.csv" }]]);
    expect(ids(orderMergeColumns([draft, stored], sources))).toEqual(["stored", "entwurf-0"]);
  });
});
