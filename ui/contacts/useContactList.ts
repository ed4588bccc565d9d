import { useEffect, useMemo } from "react";
import { identitySplice, type Contact, type Group, type GroupSize } from "../model";
import { startAfterNextFrame, useDataStore } from "../store";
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
import type { ContactsViewState, SortDir, SortKey } from "./contactsView";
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
  /** 1 at the position of every contact some group lists, built on first use. */
  inSomeGroup: () => Uint8Array;
}

/** Computed on first use, then kept. */
function lazily<T>(compute: () => T): () => T {
  let value: { current: T } | null = null;
  return () => (value ??= { current: compute() }).current;
}

/** The function's last result, given again for the same arguments. Kept
 * beyond the page's mount, so that coming back to the list at 50,000
 * contacts finds its index, members and order ready. */
function keepLast<A extends unknown[], R>(compute: (...args: A) => R): (...args: A) => R {
  let last: { args: A; value: R } | null = null;
  return (...args: A) => {
    if (last !== null && args.every((arg, i) => arg === last!.args[i])) return last.value;
    const value = compute(...args);
    last = { args, value };
    return value;
  };
}

let lastPositions: ContactPositions | null = null;
let lastSort: SortedContacts | null = null;

/** The positions, keeping the last id index while the ids stand in place. */
function positionsOf(contacts: readonly Contact[]): ContactPositions {
  if (lastPositions?.contacts !== contacts) lastPositions = contactPositions(contacts, lastPositions);
  return lastPositions;
}

/** The order, keeping the last one while no contact's key has changed. */
function sortingOf(contacts: readonly Contact[], key: SortKey, dir: SortDir): SortedContacts {
  if (lastSort?.contacts !== contacts || lastSort.key !== key || lastSort.dir !== dir) lastSort = sortContacts(contacts, key, dir, lastSort);
  return lastSort;
}

// Members need only the id index, which a change of fields keeps; with the
// same index, a change of a few groups works out only theirs.
let lastMembers: { positionOf: ReadonlyMap<string, number>; members: ReadonlyMap<Group, Int32Array> } | null = null;
const membersOf = keepLast((groups: readonly Group[], positionOf: ReadonlyMap<string, number>) => {
  const previous = lastMembers?.positionOf === positionOf ? lastMembers.members : undefined;
  const members = memberPositions(groups, { positionOf }, previous);
  lastMembers = { positionOf, members };
  return members;
});
const groupIndexOf = keepLast((groups: readonly Group[]) => lazily(() => groupsByContact(groups)));
const inSomeGroupOf = keepLast((members: ReadonlyMap<Group, Int32Array>, size: number) =>
  lazily(() => {
    const listed = new Uint8Array(size);
    for (const positions of members.values()) for (const position of positions) listed[position] = 1;
    return listed;
  }),
);
const groupTextsOf = keepLast((groups: readonly Group[], members: ReadonlyMap<Group, Int32Array>, size: number) =>
  lazily(() => groupSearchTexts(groups, members, size)),
);
const searches = new SearchCache();

/** Lists on screen; one that is shown keeps its orders ready itself. */
let listsShown = 0;
/** Fewer new contacts than this the list puts in order as it shows them. */
const manyNewContacts = 64;
let orderedFor: readonly Contact[] = useDataStore.getState().db.contacts;
let stopOrdering = () => {};

// A change that brings many contacts at once while no list is shown (an
// import, above all) would have the list sort them all before it can show
// a row: their orders are brought up to date in the background instead.
useDataStore.subscribe(({ db }) => {
  if (db.contacts === orderedFor) return;
  const { insert } = identitySplice(orderedFor, db.contacts);
  orderedFor = db.contacts;
  if (listsShown > 0 || insert.length < manyNewContacts) return;
  stopOrdering();
  stopOrdering = startAfterNextFrame(() => prepareSortOrders(db.contacts, true));
});

/** What the list shows for the view; each part is computed again only when
 * its own inputs change. */
export function useContactList(
  contacts: readonly Contact[],
  groups: readonly Group[],
  view: ContactsViewState,
  chipsExpanded: boolean,
): ContactList {
  const positions = positionsOf(contacts);
  const members = membersOf(groups, positions.positionOf);
  const groupIndex = groupIndexOf(groups);
  const groupTexts = groupTextsOf(groups, members, contacts.length);

  useEffect(() => {
    listsShown++;
    return () => {
      listsShown--;
    };
  }, []);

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

  const sorted = sortingOf(contacts, view.sortKey, view.sortDir).order;
  const mask = useMemo(
    () => searchMask(contacts, view.search, view.showArchived, groupTexts, groupIndex, searches),
    [contacts, view.search, view.showArchived, groupTexts, groupIndex],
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

  const inSomeGroup = inSomeGroupOf(members, contacts.length);
  return { positions, result, rows, chips, shownChips: visibleChips, activeGroups, inSomeGroup };
}
