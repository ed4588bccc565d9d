import { useEffect, useMemo, useReducer } from "react";
import {
  identitySplice,
  pauseForPage,
  runInSlices,
  runNow,
  type Contact,
  type Database,
  type Group,
  type GroupSize,
  type Steps,
} from "../model";
import { prepareEachBook, startAfterNextFrame, useDataStore } from "../store";
import {
  contactPositions,
  contactPositionsSteps,
  contactsAt,
  existingActiveGroups,
  groupSizes,
  groupsByContact,
  memberPositions,
  memberPositionsSteps,
  resultPositions,
  type ContactPositions,
} from "./contactList";
import { SearchCache, groupSearchTextsSteps, searchMask, warmSearchTexts } from "./contactSearch";
import {
  orderTexts,
  prepareSortOrders,
  sortContacts,
  sortContactsSteps,
  sortKeysSteps,
  type SortedContacts,
} from "./contactSort";
import { contactRowsStep, defaultContactsView, type ContactsViewState, type SortDir, type SortKey } from "./contactsView";
import { hasTextOrder, onTextOrderKept } from "./sortOrder";
import { groupChips, shownChips } from "./groupChips";

export interface ContactList {
  positions: ContactPositions;
  /** Positions of the filtered and sorted contacts. */
  result: Int32Array;
  /** The first `visible` contacts of the result; while `ordering`, only
   * those whose places are known yet. */
  rows: Contact[];
  /** Set while rows the view asks for wait for the column's texts to be
   * put in order in the background. */
  ordering: boolean;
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

/** Computed on first use, or ahead in slices by `warm`, then kept. */
interface Warmable<T> {
  (): T;
  /** Starts working it out in slices; the returned function stops that. */
  warm(): () => void;
}

function warmable<T>(steps: () => Steps<T>): Warmable<T> {
  let value: { current: T } | null = null;
  const get = () => (value ??= { current: runNow(steps()) }).current;
  const warm = () => {
    let stopped = false;
    if (value === null) {
      const pause = () => (stopped || value !== null ? Promise.reject(stoppedWarming) : pauseForPage());
      runInSlices(steps(), pause).then(
        (current) => (value ??= { current }),
        (error: unknown) => {
          if (error !== stoppedWarming) console.error("Gruppennamen für die Suche ließen sich nicht vorbereiten:", error);
        },
      );
    }
    return () => {
      stopped = true;
    };
  };
  return Object.assign(get, { warm });
}
const stoppedWarming = new Error("stopped");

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

// What was worked out for a list of contacts stays with it while it lives:
// a database prepared ahead of the store (a bulk change, the start) and one
// that comes back (an undo) find their index, members and order ready.
const positionsFor = new WeakMap<readonly Contact[], ContactPositions>();
const sortFor = new WeakMap<readonly Contact[], SortedContacts>();
const membersFor = new WeakMap<ReadonlyMap<string, number>, WeakMap<Group, Int32Array>>();
let lastPositions: ContactPositions | null = null;
let lastSort: SortedContacts | null = null;

/** The positions, keeping the last id index while the ids stand in place. */
function positionsOf(contacts: readonly Contact[]): ContactPositions {
  let positions = positionsFor.get(contacts);
  if (positions === undefined) {
    positions = contactPositions(contacts, lastPositions);
    positionsFor.set(contacts, positions);
  }
  lastPositions = positions;
  return positions;
}

/** From this many contacts on, the start and large changes put only the
 * head of the list in order while its column has no kept order of texts:
 * the rest follows in the background, before a row beyond it is shown. */
const headFromContacts = 10_000;
const headRows = 2 * contactRowsStep;

/** How many positions at an order's head are put in place, if not all. */
function headOnlyFor(contacts: readonly Contact[], key: SortKey): number | undefined {
  return contacts.length >= headFromContacts && !hasTextOrder(key) ? headRows : undefined;
}

/** The whole order made for an order whose head alone was in order. The
 * list keeps the head's order as its sorting, so that the result worked
 * out from the whole one stays the same value in the renders after. */
const wholeOf = new WeakMap<SortedContacts, SortedContacts>();

/** The last order, whole when it has been made whole: the order a change
 * that touched no sorted field keeps. */
function lastWholeSort(): SortedContacts | null {
  return lastSort === null ? null : (wholeOf.get(lastSort) ?? lastSort);
}

/** The order, keeping the last one while no contact's key has changed. */
function sortingOf(contacts: readonly Contact[], key: SortKey, dir: SortDir): SortedContacts {
  const prepared = sortFor.get(contacts);
  if (prepared?.key === key && prepared.dir === dir) lastSort = prepared;
  else if (lastSort?.contacts !== contacts || lastSort.key !== key || lastSort.dir !== dir) {
    lastSort = runNow(sortContactsSteps(contacts, key, dir, lastWholeSort(), undefined, headOnlyFor(contacts, key)));
  }
  sortFor.set(contacts, lastSort);
  return lastSort;
}

/** The whole order in place of one whose head alone is in order. */
function wholeSortingOf(sorting: SortedContacts): SortedContacts {
  let whole = wholeOf.get(sorting);
  if (whole === undefined) {
    whole = sortContacts(sorting.contacts, sorting.key, sorting.dir);
    wholeOf.set(sorting, whole);
  }
  return whole;
}

/** How many of the result's first `shown` positions come from the order's
 * head, counted from the first: only the head of an order worked out for
 * the first rows is in its places, and the result's positions from it
 * lead the result in their right order. */
function placedFromHead(sorting: SortedContacts, result: Int32Array, shown: number): number {
  const needed = Math.min(shown, result.length);
  if (sorting.head === undefined) return needed;
  const head = new Set(sorting.order.subarray(0, sorting.head));
  for (let i = 0; i < needed; i++) if (!head.has(result[i])) return i;
  return needed;
}

function knownMembers(positionOf: ReadonlyMap<string, number>): WeakMap<Group, Int32Array> {
  let known = membersFor.get(positionOf);
  if (known === undefined) {
    known = new WeakMap();
    membersFor.set(positionOf, known);
  }
  return known;
}

function keepMembers(positionOf: ReadonlyMap<string, number>, members: ReadonlyMap<Group, Int32Array>): void {
  const known = knownMembers(positionOf);
  for (const [group, positions] of members) known.set(group, positions);
}

// Members need only the id index, which a change of fields keeps; with the
// same index, a change of a few groups works out only theirs.
const membersOf = keepLast((groups: readonly Group[], positionOf: ReadonlyMap<string, number>) => {
  const members = memberPositions(groups, { positionOf }, knownMembers(positionOf));
  keepMembers(positionOf, members);
  return members;
});

/** The list's costly parts for a database the store is about to take, in
 * slices: the positions, the members and the order of the last sort. */
async function prepareList(db: Database): Promise<void> {
  const { contacts, groups } = db;
  let positions = positionsFor.get(contacts);
  if (positions === undefined) {
    positions = await runInSlices(contactPositionsSteps(contacts, lastPositions));
    positionsFor.set(contacts, positions);
  }
  const { positionOf } = positions;
  keepMembers(positionOf, await runInSlices(memberPositionsSteps(groups, positions, knownMembers(positionOf))));
  const key = lastSort?.key ?? defaultContactsView().sortKey;
  const dir = lastSort?.dir ?? defaultContactsView().sortDir;
  const sorted = sortFor.get(contacts);
  if (sorted?.key === key && sorted.dir === dir) return;
  const keys = await runInSlices(sortKeysSteps(contacts, key));
  // For a large book whose column has no kept order of texts, they are put
  // in order after the first rows (prepareSortOrders), and the whole order
  // is made from them then.
  const headOnly = headOnlyFor(contacts, key);
  if (headOnly === undefined) await orderTexts(key, keys);
  sortFor.set(contacts, await runInSlices(sortContactsSteps(contacts, key, dir, lastWholeSort(), keys, headOnly)));
}
prepareEachBook(prepareList);

const groupIndexOf = keepLast((groups: readonly Group[]) => lazily(() => groupsByContact(groups)));
const inSomeGroupOf = keepLast((members: ReadonlyMap<Group, Int32Array>, size: number) =>
  lazily(() => {
    const listed = new Uint8Array(size);
    for (const positions of members.values()) for (const position of positions) listed[position] = 1;
    return listed;
  }),
);
const groupTextsOf = keepLast((groups: readonly Group[], members: ReadonlyMap<Group, Int32Array>, size: number) =>
  warmable(() => groupSearchTextsSteps(groups, members, size)),
);
const searches = new SearchCache();

/** Lists on screen; one that is shown keeps its orders ready itself. */
let listsShown = 0;
/** Fewer new contacts than this the list puts in order as it shows them. */
const manyNewContacts = 64;
let orderedFor: readonly Contact[] = useDataStore.getState().db.contacts;
let stopOrdering = () => {};

// A change that brings many contacts at once while no list is shown (an
// import, above all) would have the list work out its index, members and
// orders for all of them before it can show a row: that is done in the
// background instead.
useDataStore.subscribe(({ db }) => {
  if (db.contacts === orderedFor) return;
  const { insert } = identitySplice(orderedFor, db.contacts);
  orderedFor = db.contacts;
  if (listsShown > 0 || insert.length < manyNewContacts) return;
  stopOrdering();
  stopOrdering = startAfterNextFrame(() => {
    let stopped = false;
    let stopSorting = () => {};
    void prepareList(db)
      .catch((error: unknown) => console.error("Kontaktliste ließ sich nicht vorbereiten:", error))
      .then(() => {
        if (!stopped) stopSorting = prepareSortOrders(db.contacts, true);
      });
    return () => {
      stopped = true;
      stopSorting();
    };
  });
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
  useEffect(() => startAfterNextFrame(() => prepareSortOrders(contacts, false, view.sortKey)), [contacts, view.sortKey]);
  useEffect(() => startAfterNextFrame(() => groupTexts.warm()), [groupTexts]);

  const sorting = sortingOf(contacts, view.sortKey, view.sortDir);
  const mask = useMemo(
    () => searchMask(contacts, view.search, view.showArchived, groupTexts, groupIndex, searches),
    [contacts, view.search, view.showArchived, groupTexts, groupIndex],
  );

  // A remembered view may name groups that have gone since: they filter
  // nothing and count nowhere.
  const activeGroups = useMemo(() => existingActiveGroups(groups, view.activeGroups), [groups, view.activeGroups]);
  // An order with only its head in place serves while the rows shown come
  // from the head; beyond it, the whole order is made once the column's
  // texts are in order. Until then the rows from the head are shown, and
  // the result's other positions, counted and selectable, follow in
  // stored order.
  const shownFromHead = sorting.head === undefined ? 0 : view.visible;
  const textsOrdered = hasTextOrder(view.sortKey);
  const { result, placed } = useMemo(() => {
    const whole = wholeOf.get(sorting);
    if (whole !== undefined) {
      const result = resultPositions(positions, whole.order, mask, activeGroups, members);
      return { result, placed: result.length };
    }
    const first = resultPositions(positions, sorting.order, mask, activeGroups, members);
    const fromHead = placedFromHead(sorting, first, shownFromHead);
    if (fromHead === Math.min(shownFromHead, first.length)) return { result: first, placed: first.length };
    if (!textsOrdered) return { result: first, placed: fromHead };
    const result = resultPositions(positions, wholeSortingOf(sorting).order, mask, activeGroups, members);
    return { result, placed: result.length };
  }, [positions, sorting, mask, activeGroups, members, shownFromHead, textsOrdered]);
  const ordering = placed < Math.min(view.visible, result.length);
  const [, orderKept] = useReducer((count: number) => count + 1, 0);
  useEffect(() => {
    if (!ordering) return;
    const stop = onTextOrderKept((name) => {
      if (name === view.sortKey) orderKept();
    });
    if (hasTextOrder(view.sortKey)) orderKept();
    return stop;
  }, [ordering, view.sortKey]);
  const chips = useMemo(
    () => groupChips(groupSizes(positions, groups, mask, members), view.activeGroups),
    [positions, groups, mask, members, view.activeGroups],
  );
  const visibleChips = useMemo(() => shownChips(chips, chipsExpanded, view.activeGroups), [chips, chipsExpanded, view.activeGroups]);
  const shown = Math.min(view.visible, placed);
  const rows = useMemo(() => contactsAt(contacts, result, shown), [contacts, result, shown]);

  const inSomeGroup = inSomeGroupOf(members, contacts.length);
  // Ready before the first tick, whose bulk bar asks it.
  useEffect(
    () =>
      startAfterNextFrame(() => {
        inSomeGroup();
        return () => {};
      }),
    [inSomeGroup],
  );
  return { positions, result, rows, ordering, chips, shownChips: visibleChips, activeGroups, inSomeGroup };
}
