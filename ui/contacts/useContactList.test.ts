// @vitest-environment jsdom
import { cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Database } from "../model";
import { contact, database, group } from "../model/testing/records";
import { useDataStore } from "../store";
import { prepareBook } from "../store/changeSteps";
import { defaultContactsView, type ContactsViewState } from "./contactsView";
import { forgetTextOrders, hasTextOrder, textOrder } from "./sortOrder";
import { useContactList } from "./useContactList";

afterEach(() => {
  forgetTextOrders();
  vi.useRealTimers();
});

it("puts many new contacts in order in the background while no list is shown, and a few not", async () => {
  vi.useFakeTimers();
  const named = (count: number, from = 0) =>
    Array.from({ length: count }, (_, i) => contact(`c${from + i}`, { firstName: "Anna", lastName: `Neu ${from + i}` }));
  const many = named(100);
  useDataStore.setState({ db: database({ contacts: many }) });
  await vi.runAllTimersAsync();
  expect(textOrder("name", []).rankOf.size).toBe(100);

  useDataStore.setState({ db: database({ contacts: [...many, ...named(3, 100)] }) });
  await vi.runAllTimersAsync();
  expect(textOrder("name", []).rankOf.size).toBe(100);
});

describe("a book prepared before the store takes it", () => {
  const view = (fields: Partial<ContactsViewState> = {}): ContactsViewState => ({ ...defaultContactsView(), visible: 1000, ...fields });
  // Names and addresses run in opposite orders.
  const names = ["Berta", "Anna", "Cäsar", "Dora", "Emil", "Änne"];
  const book = database({
    contacts: names.map((name, i) => contact(`c${i}`, { firstName: name, email: `${names[5 - i].toLowerCase()}@x.de` })),
    groups: [group("g1", "Chor", ["c0", "c2", "c4"]), group("g2", "Verein", ["c1"])],
  });
  /** What the list shows of the book: its rows' ids and the chips' counts. */
  function shown(db: Database, fields?: Partial<ContactsViewState>) {
    const { result } = renderHook(() => useContactList(db.contacts, db.groups, view(fields), true));
    const list = result.current;
    return [list.rows.map((c) => c.id).join(" "), list.chips.map((chip) => `${chip.group.name} ${chip.count}`).join(", ")];
  }
  const sorts: Partial<ContactsViewState>[] = [{}, { sortDir: "desc" }, { sortKey: "email" }];

  it.each([
    {
      name: "archived and moved between groups",
      next: (db: Database) => ({
        ...db,
        contacts: db.contacts.map((c, i) => (i % 2 === 0 ? { ...c, archived: true } : c)),
        groups: [group("g1", "Chor", ["c1", "c3"]), db.groups[1]],
      }),
      expected: [
        ["c1 c5 c3", "Chor 2, Verein 1"],
        ["c3 c5 c1", "Chor 2, Verein 1"],
        ["c5 c3 c1", "Chor 2, Verein 1"],
      ],
    },
    {
      name: "renamed",
      next: (db: Database) => ({ ...db, contacts: db.contacts.map((c) => (c.id === "c3" ? { ...c, firstName: "Aaron" } : c)) }),
      expected: [
        ["c3 c1 c5 c0 c2 c4", "Chor 3, Verein 1"],
        ["c4 c2 c0 c5 c1 c3", "Chor 3, Verein 1"],
        ["c4 c0 c5 c3 c2 c1", "Chor 3, Verein 1"],
      ],
    },
    {
      name: "half of them gone",
      next: (db: Database) => ({ ...db, contacts: db.contacts.slice(3) }),
      expected: [
        ["c5 c3 c4", "Chor 1"],
        ["c4 c3 c5", "Chor 1"],
        ["c4 c5 c3", "Chor 1"],
      ],
    },
  ])("$name: the rows and chips in every sort, and again those of the book before, as after an undo", async ({ next, expected }) => {
    const before = sorts.map((sort) => shown(book, sort));
    const after = next(book);
    await prepareBook(after);
    expect(sorts.map((sort) => shown(after, sort))).toEqual(expected);
    await prepareBook(book);
    expect(sorts.map((sort) => shown(book, sort))).toEqual(before);
    expect(before).toEqual([
      ["c1 c5 c0 c2 c3 c4", "Chor 3, Verein 1"],
      ["c4 c3 c2 c0 c5 c1", "Chor 3, Verein 1"],
      ["c4 c0 c5 c3 c2 c1", "Chor 3, Verein 1"],
    ]);
  });
});

describe("a large book whose names have no kept order yet", () => {
  const lastNames = ["Öl", "Ol", "Berg", "berg", "Zander", "", "Ärger"];
  const contacts = Array.from({ length: 12_000 }, (_, i) =>
    contact(`c${i}`, { firstName: `${(i * 7919) % 12_000}`, lastName: lastNames[i % lastNames.length], archived: i % 3 === 0 }),
  );
  const book = database({ contacts, groups: [group("g", "Chor", contacts.filter((_, i) => i % 5 === 0).map((c) => c.id))] });
  /** The rows' ids; the list is gone again, with the work it began after its first frame. */
  const rowsOf = (db: Database, fields: Partial<ContactsViewState>) => {
    const { result, unmount } = renderHook(() => useContactList(db.contacts, db.groups, { ...defaultContactsView(), ...fields }, true));
    const ids = result.current.rows.map((c) => c.id);
    unmount();
    return ids;
  };

  it("shows the rows of the whole order: at first, and for a search, a group and every row once the names are in order", async () => {
    // The lists of the tests before are gone, with the orders they were
    // putting in the background; the last sort is by name and no order of
    // names is kept.
    cleanup();
    rowsOf(database({ contacts: contacts.slice(0, 3) }), {});
    forgetTextOrders();
    await prepareBook(book);
    // Only the head was put in order; the names' texts follow later.
    expect(hasTextOrder("name")).toBe(false);
    const views: Partial<ContactsViewState>[] = [{}, { search: "berg" }, { activeGroups: new Set(["g"]) }, { showArchived: true }, { visible: 12_000 }];
    const list = renderHook((fields: Partial<ContactsViewState>) => useContactList(book.contacts, book.groups, { ...defaultContactsView(), ...fields }, true), {
      initialProps: views[0],
    });
    const seen = (fields: Partial<ContactsViewState>) => {
      list.rerender(fields);
      const { rows, ordering, result } = list.result.current;
      return { ids: rows.map((c) => c.id), ordering, count: result.length };
    };
    // Rows beyond the head wait for the order; those from the head show.
    const early = views.map(seen);
    expect(hasTextOrder("name")).toBe(false);
    expect(early.map(({ ordering }) => ordering)).toEqual([false, true, true, false, true]);
    expect(early[4].ids.length).toBeGreaterThan(0);
    await waitFor(() => expect(hasTextOrder("name")).toBe(true), { timeout: 30_000 });
    await waitFor(() => expect(list.result.current.ordering).toBe(false));
    const late = views.map(seen);
    list.unmount();
    // The same contacts in a list of their own have their order made whole.
    const whole = database({ contacts: [...contacts], groups: book.groups });
    views.forEach((fields, i) => {
      const expected = rowsOf(whole, fields);
      expect(late[i].ids).toEqual(expected);
      expect(late[i].ordering).toBe(false);
      expect(early[i].ids).toEqual(expected.slice(0, early[i].ids.length));
      expect(early[i].count).toBe(late[i].count);
    });
  });
});
