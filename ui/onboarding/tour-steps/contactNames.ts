import type { Contact } from "../../model";

type Names = Pick<Contact, "firstName" | "lastName">;

/** First and last name as one text, "Ohne Namen" when both are empty. */
export function fullNameOrDefault(contact: Names): string {
  const name = `${contact.firstName} ${contact.lastName}`.trim();
  return name === "" ? "Ohne Namen" : name;
}

const probeLength = 3;

/** The first letters of the first name, or of the last name when there is
 * no first name, that the search field finds the contact by. */
export function searchProbe(contact: Names): string {
  const first = contact.firstName.trim();
  const name = first === "" ? contact.lastName.trim() : first;
  // By code points, so that a letter outside the basic plane stays whole.
  const letters = Array.from(name);
  return letters.length > probeLength ? letters.slice(0, probeLength).join("") : name;
}
