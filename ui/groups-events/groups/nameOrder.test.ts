import { describe, expect, it } from "vitest";
import type { Contact } from "../../model";
import { contact } from "../../model/testing/records";
import { sortedByName } from "./nameOrder";

const names = (contacts: readonly Contact[]) => contacts.map((c) => `${c.firstName} ${c.lastName}`);

describe("sortedByName", () => {
  it("joins last and first name without a blank", () => {
    const people = [
      contact("z", { firstName: "Zoe", lastName: "Berg" }),
      contact("a", { firstName: "Ann", lastName: "Bergen" }),
      contact("i", { firstName: "Ida", lastName: "" }),
    ];
    expect(names(sortedByName(people))).toEqual(["Ann Bergen", "Zoe Berg", "Ida "]);
  });
});
