import type { Contact } from "../../model";

function present(value: string | undefined): value is string {
  return value !== undefined && value.trim() !== "";
}

function joinPresent(parts: Array<string | undefined>): string {
  return parts.filter(present).join(" ");
}

/** Whether the contact has an address block: a street, a postcode or a
 * city. */
export function hasAddressBlock(contact: Contact): boolean {
  return present(contact.street) || present(contact.zip) || present(contact.city);
}

/** The contact's postal address as lines (name; street; postcode and city;
 * country) without the empty ones, or nothing when it has no address
 * block. */
export function addressLines(contact: Contact): string[] | undefined {
  if (!hasAddressBlock(contact)) return undefined;
  const lines = [
    joinPresent([contact.firstName, contact.lastName]),
    contact.street ?? "",
    joinPresent([contact.zip, contact.city]),
    contact.country ?? "",
  ];
  return lines.filter(present);
}

/** The address block: its lines joined by LF, or nothing. */
export function addressBlock(contact: Contact): string | undefined {
  return addressLines(contact)?.join("\n");
}

/** First and last name joined by a blank, as the mail-merge dialog names the
 * contacts left out. */
export function contactDisplayName(contact: Contact): string {
  return joinPresent([contact.firstName, contact.lastName]);
}
