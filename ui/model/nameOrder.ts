import { compareGerman } from "./collation";
import type { Contact } from "./types";

// The contact list's order by name, which the guided tour follows too when
// it picks a contact whose row the list shows.

/** Last name, a blank and first name, trimmed: a contact with only a first
 * name sorts by it. */
export function nameSortKey(contact: Pick<Contact, "firstName" | "lastName">): string {
  return `${contact.lastName ?? ""} ${contact.firstName ?? ""}`.trim();
}

/** German collation, with an empty key after every other. */
export function compareSortKeys(a: string, b: string): number {
  if (a === "" || b === "") return a === b ? 0 : a === "" ? 1 : -1;
  return compareGerman(a, b);
}
