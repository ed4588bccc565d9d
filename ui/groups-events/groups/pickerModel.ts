import { contactSearchFields, matchesContactSearch, type Contact } from "../../model";
import { contactsByName } from "./nameOrder";
import type { OrderedSelection } from "./orderedSelection";

/** The contacts the picker can offer at all: not archived, not excluded,
 * sorted by name. */
export function offeredContacts(contacts: readonly Contact[], excludeIds: ReadonlySet<string> | undefined): Contact[] {
  return contactsByName(contacts).filter((contact) => !contact.archived && !excludeIds?.has(contact.id));
}

// A line break cannot be typed into the search field, so no query runs
// across two joined fields and the joined text answers exactly as
// `matchesContactSearch` does.
const fieldSeparator = "\n";
const searchTexts = new WeakMap<Contact, string>();

function searchText(contact: Contact): string {
  let text = searchTexts.get(contact);
  if (text === undefined) {
    text = contactSearchFields
      .map((field) => contact[field] ?? "")
      .join(fieldSeparator)
      .toLowerCase();
    searchTexts.set(contact, text);
  }
  return text;
}

/** The offered contacts that match the search text; the picker passes no
 * further texts. */
export function listedContacts(offered: readonly Contact[], search: string): readonly Contact[] {
  const query = search.trim().toLowerCase();
  if (query === "") return offered;
  if (query.includes(fieldSeparator)) return offered.filter((contact) => matchesContactSearch(contact, query));
  return offered.filter((contact) => searchText(contact).includes(query));
}

/** "Keine" when as many are selected as are listed, whichever they are. */
export function allToggleClears(selection: OrderedSelection, listed: readonly Contact[]): boolean {
  return selection.size === listed.length;
}

/** What the toggle leaves: nothing, or exactly the listed contacts in list
 * order. */
export function toggledAll(selection: OrderedSelection, listed: readonly Contact[]): OrderedSelection {
  if (allToggleClears(selection, listed)) return new Set();
  return new Set(listed.map((contact) => contact.id));
}
