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

// The search texts: the lower-cased fields that the search looks at, joined
// by a character that no trimmed query of a search box holds, so a match
// never spans two fields. Lower-casing each text on its own or the joined
// text once gives the same: the separator is neither cased nor
// case-ignorable, so no letter's lower case depends on what lies across it.
export const contactSearchSeparator = "\u0000";
const searchTexts = new WeakMap<Contact, string>();

/** The lower-cased names, e-mail, company and phone numbers of the contact,
 * joined by `contactSearchSeparator` and kept for as long as the contact
 * record lives. A query without the separator occurs in it exactly when
 * `matchesContactSearch` finds it in those fields. */
export function contactSearchText(contact: Contact): string {
  let text = searchTexts.get(contact);
  if (text === undefined) {
    text = contactSearchFields
      .map((field) => contact[field] ?? "")
      .join(contactSearchSeparator)
      .toLowerCase();
    searchTexts.set(contact, text);
  }
  return text;
}
