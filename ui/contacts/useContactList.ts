import { useEffect, useMemo, useRef, useState } from "react";
import type { Contact, Group, GroupSize } from "../model";
import { startAfterNextFrame } from "../store";
import {
  contactPositions,
  contactsAt,
  existingActiveGroups,
  groupSizes,
  groupsByContact,
  memberPositions,
  resultPositions,
  type ContactPositions,
} from "./contactList";
import { SearchCache, groupSearchTexts, searchMask, warmSearchTexts } from "./contactSearch";
import { prepareSortOrders, sortContacts, type SortedContacts } from "./contactSort";
import type { ContactsViewState } from "./contactsView";
import { groupChips, shownChips } from "./groupChips";

export interface ContactList {
  positions: ContactPositions;
  /** Positions of the filtered and sorted contacts. */
  result: Int32Array;
  /** The first `visible` contacts of the result. */
  rows: Contact[];
  chips: GroupSize[];
  shownChips: GroupSize[];
  /** The groups of the filter that still exist. */
  activeGroups: Group[];
  /** Contact id → its groups, built on first use. */
  groupIndex: () => ReadonlyMap<string, readonly Group[]>;
}

/** Computed on first use, then kept. */
function lazily<T>(compute: () => T): () => T {
  let value: { current: T } | null = null;
  return () => (value ??= { current: compute() }).current;
}

/** What the list shows for the view; each part is computed again only when
 * its own inputs change. */
export function useContactList(
  contacts: readonly Contact[],
  groups: readonly Group[],
  view: ContactsViewState,
  chipsExpanded: boolean,
): ContactList {
  const lastPositions = useRef<ContactPositions | null>(null);
  const positions = useMemo(() => contactPositions(contacts, lastPositions.current), [contacts]);
  lastPositions.current = positions;
  // Members need only the id index, which a change of fields keeps.
  const positionOf = positions.positionOf;
  const members = useMemo(() => memberPositions(groups, positions), [groups, positionOf]);
  const groupIndex = useMemo(() => lazily(() => groupsByContact(groups)), [groups]);
  const groupTexts = useMemo(
    () => lazily(() => groupSearchTexts(groups, members, contacts.length)),
    [groups, members, contacts.length],
  );

  // Ready before the user types or clicks a header, at 50,000 contacts too;
  // begun once the rows are on screen, and in slices.
  useEffect(() => startAfterNextFrame(() => warmSearchTexts(contacts)), [contacts]);
  useEffect(() => startAfterNextFrame(() => prepareSortOrders(contacts)), [contacts]);
  useEffect(
    () =>
      startAfterNextFrame(() => {
        groupTexts();
        return () => {};
      }),
    [groupTexts],
  );

  const lastSort = useRef<SortedContacts | null>(null);
  const sorting = useMemo(
    () => sortContacts(contacts, view.sortKey, view.sortDir, lastSort.current),
    [contacts, view.sortKey, view.sortDir],
  );
  lastSort.current = sorting;
  const sorted = sorting.order;
  const [searches] = useState(() => new SearchCache());
  const mask = useMemo(
    () => searchMask(contacts, view.search, view.showArchived, groupTexts, groupIndex, searches),
    [contacts, view.search, view.showArchived, groupTexts, groupIndex, searches],
  );

  // A remembered view may name groups that have gone since: they filter
  // nothing and count nowhere.
  const activeGroups = useMemo(() => existingActiveGroups(groups, view.activeGroups), [groups, view.activeGroups]);
  const result = useMemo(
    () => resultPositions(positions, sorted, mask, activeGroups, members),
    [positions, sorted, mask, activeGroups, members],
  );
  const chips = useMemo(
    () => groupChips(groupSizes(positions, groups, mask, members), view.activeGroups),
    [positions, groups, mask, members, view.activeGroups],
  );
  const visibleChips = useMemo(() => shownChips(chips, chipsExpanded, view.activeGroups), [chips, chipsExpanded, view.activeGroups]);
  const rows = useMemo(() => contactsAt(contacts, result, view.visible), [contacts, result, view.visible]);

  return { positions, result, rows, chips, shownChips: visibleChips, activeGroups, groupIndex };
}
