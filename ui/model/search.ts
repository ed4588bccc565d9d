import type { Contact } from "./types";

function contains(text: string | undefined, query: string): boolean {
  return text !== undefined && text.toLowerCase().includes(query);
}

/** Whether the query, which the caller has trimmed and lower-cased, occurs in
 * the contact's names, e-mail, company or phone numbers, or in one of the
 * further texts. An empty query matches every contact. */
export function matchesContactSearch(contact: Contact, query: string, further: readonly string[] = []): boolean {
  if (query === "") return true;
  return (
    contains(contact.firstName, query) ||
    contains(contact.lastName, query) ||
    contains(contact.email, query) ||
    contains(contact.company, query) ||
    contains(contact.phone, query) ||
    contains(contact.mobile, query) ||
    further.some((text) => contains(text, query))
  );
}
