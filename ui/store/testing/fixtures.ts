// A small address book for the store's tests, frozen so that a test fails
// when an action changes a record in place.

import type { ContactFields, Database } from "../../model";
import { contact, database, deepFreeze, event, group } from "../../model/testing/records";

export const anna = contact("anna", { firstName: "Anna", lastName: "Berg", email: "anna@example.de", phone: "030 1" });
export const ben = contact("ben", { firstName: "Ben", lastName: "Kurz", archived: true });

/** Anna in Familie and Verein and invited to the Sommerfest, which also
 * invites Verein; Ben, archived, in Verein. */
export function addressBook(): Database {
  return deepFreeze(
    database({
      contacts: [anna, ben],
      groups: [group("g1", "Familie", ["anna"]), group("g2", "Verein", ["anna", "ben"])],
      events: [event("e1", [{ contactId: "anna" }, { groupId: "g2" }], { name: "Sommerfest" })],
    }),
  );
}

export function fields(firstName: string, lastName = "", more: Partial<ContactFields> = {}): ContactFields {
  return { firstName, lastName, archived: false, ...more };
}
