import { contactSearchSeparator, contactSearchText, matchesContactSearch, type Contact } from "../../model";
import { contactsByName } from "./nameOrder";
import type { OrderedSelection } from "./orderedSelection";

/** The contacts the picker can offer at all: not archived, not excluded,
 * sorted by name. */
export function offeredContacts(contacts: readonly Contact[], excludeIds: ReadonlySet<string> | undefined): Contact[] {
  return contactsByName(contacts).filter((contact) => !contact.archived && !excludeIds?.has(contact.id));
}

/** The offered contacts that match the search text; the picker passes no
 * further texts. */
export function listedContacts(offered: readonly Contact[], search: string): readonly Contact[] {
  const query = search.trim().toLowerCase();
  if (query === "") return offered;
  // Such a query could span two fields of the joined texts.
  if (query.includes(contactSearchSeparator)) return offered.filter((contact) => matchesContactSearch(contact, query));
  return offered.filter((contact) => contactSearchText(contact).includes(query));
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
