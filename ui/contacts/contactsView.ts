// The contact list's remembered view: what the user searched, filtered,
// sorted and paged to, kept in memory for as long as the web view lives.

export type SortKey = "name" | "email" | "company";
export type SortDir = "asc" | "desc";

export interface ContactsViewState {
  /** As typed, not trimmed. */
  search: string;
  activeGroups: ReadonlySet<string>;
  showArchived: boolean;
  sortKey: SortKey;
  sortDir: SortDir;
  /** How many rows of the result the table shows. */
  visible: number;
}

/** Rows shown at first and added per "Weitere … anzeigen". */
export const contactRowsStep = 200;
/** Chips shown before the chip row is expanded. */
export const groupChipLimit = 20;

export function defaultContactsView(): ContactsViewState {
  return {
    search: "",
    activeGroups: new Set(),
    showArchived: false,
    sortKey: "name",
    sortDir: "asc",
    visible: contactRowsStep,
  };
}

/** The view the list had when last shown; none at start. Never written to a
 * file or to local storage. */
export const savedContactsView: { current: ContactsViewState | null } = { current: null };
