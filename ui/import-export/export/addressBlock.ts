import type { Contact } from "../../model";

function present(value: string | undefined): value is string {
  return value !== undefined && value.trim() !== "";
}

function joinPresent(parts: Array<string | undefined>): string {
  return parts.filter(present).join(" ");
}

/** The contact's postal address as lines joined by LF (name; street;
 * postcode and city; country), or nothing when it has neither a street nor a
 * postcode nor a city. */
export function addressBlock(contact: Contact): string | undefined {
  if (!present(contact.street) && !present(contact.zip) && !present(contact.city)) return undefined;
  const lines = [
    joinPresent([contact.firstName, contact.lastName]),
    contact.street ?? "",
    joinPresent([contact.zip, contact.city]),
    contact.country ?? "",
  ];
  return lines.filter(present).join("\n");
}

/** First and last name joined by a blank, as the mail-merge dialog names the
 * contacts left out. */
export function contactDisplayName(contact: Contact): string {
  return joinPresent([contact.firstName, contact.lastName]);
}
