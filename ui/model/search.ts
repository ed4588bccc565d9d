import type { Contact } from "./types";

/** The fields of a contact that the search looks at, in the order it looks. */
export const contactSearchFields = [
  "firstName",
  "lastName",
  "email",
  "company",
  "phone",
  "mobile",
] as const satisfies readonly (keyof Contact)[];

function contains(text: string | undefined, query: string): boolean {
  return text !== undefined && text.toLowerCase().includes(query);
}

/** Whether the query, which the caller has trimmed and lower-cased, occurs in
 * the contact's names, e-mail, company or phone numbers, or in one of the
 * further texts. An empty query matches every contact. */
export function matchesContactSearch(contact: Contact, query: string, further: readonly string[] = []): boolean {
  if (query === "") return true;
  for (const field of contactSearchFields) if (contains(contact[field], query)) return true;
  return further.some((text) => contains(text, query));
}
