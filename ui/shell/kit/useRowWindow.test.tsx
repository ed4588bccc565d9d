// @vitest-environment jsdom
import { useState, type ReactElement } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Link, MemoryRouter, Route, Routes } from "react-router-dom";
import type { Contact } from "../../model";
import { contact } from "../../model/testing/records";
import { ContactsTable } from "../../contacts/ContactsTable";
import { MemberList } from "../../groups-events/groups/MemberList";
import { emptySelection } from "../../groups-events/groups/orderedSelection";
import { restoreViewState } from "../navigation";
import { standInRowLayout } from "../testing/rowLayout";
import { EmptyState } from "./EmptyState";
import { useRowWindow } from "./useRowWindow";

vi.mock("./useRowWindow", async (importOriginal) => {
  const real = await importOriginal<typeof import("./useRowWindow")>();
  return { ...real, useRowWindow: vi.fn(real.useRowWindow) };
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.mocked(useRowWindow).mockClear();
});

const people: Contact[] = Array.from({ length: 5000 }, (_, i) => contact(`c${i}`, { firstName: "P", lastName: String(i).padStart(4, "0") }));
const noop = () => {};

const lists: { name: string; rowHeight: number; list: (onToggle: (id: string) => void, rows?: readonly Contact[]) => ReactElement }[] = [
  {
    name: "the contacts table",
    rowHeight: 53,
    list: (onToggle, rows = people) => (
      <ContactsTable
        rows={rows}
        selection={new Set()}
        allSelected={false}
        photoUrls={new Map()}
        sortKey="name"
        sortDir="asc"
        onSort={noop}
        onToggleRow={onToggle}
        onToggleAll={noop}
      />
    ),
  },
  {
    name: "the group's member list",
    rowHeight: 60,
    list: (onToggle, rows = people) => (
      <MemberList members={rows} selection={emptySelection} onToggle={onToggle} onRemove={noop} onRemoveSelected={noop} onClearSelection={noop} />
    ),
  },
];

const tickBox = (row: number) => screen.getByRole("checkbox", { name: `P ${String(row).padStart(4, "0")} auswählen` });
/** The rows rendered, by their number, in document order. */
const renderedRows = () =>
  Array.from(document.querySelectorAll<HTMLElement>("input[aria-label]"), (box) => /^P (\d{4}) auswählen$/.exec(box.getAttribute("aria-label")!))
    .filter((match) => match !== null)
    .map((match) => Number(match[1]));
/** The row element that holds a control: the list element's child. */
const rowOf = (element: Element) => element.closest("tr, li") as HTMLElement;

// A list of thousands, scrolled, ticked and tabbed through: seconds on a busy
// machine.
const longList = { timeout: 30_000 };

/** The rows a row element stands after: rendered rows and those its gaps
 * stand in for. */
function rowsBefore(row: Element, rowHeight: number): number {
  let rows = 0;
  for (let node = row.previousElementSibling; node !== null; node = node.previousElementSibling) {
    const gap = node.getAttribute("aria-hidden") === "true" ? ((node.querySelector("td") ?? node) as HTMLElement) : null;
    rows += gap === null ? 1 : parseFloat(gap.style.height) / rowHeight;
  }
  return rows;
}

const inRouter = (list: ReactElement) => (
  <MemoryRouter future={{ v7_startTransition: true, v7_relativeSplatPath: true }}>
    <main>{list}</main>
  </MemoryRouter>
);

/** Changes of the list while P 0010's tick box holds the focus, far from
 * the view, and where P 0010 then stands (null: it has left the list). */
const changes: { change: string; rows: () => Contact[]; place: number | null }[] = [
  { change: "the first contact is removed", rows: () => people.slice(1), place: 9 },
  { change: "five contacts before it are removed", rows: () => people.slice(5), place: 5 },
  {
    change: "three contacts come before it",
    rows: () => [...["A", "B", "C"].map((name) => contact(`new-${name}`, { firstName: "N", lastName: name })), ...people],
    place: 13,
  },
  { change: "a filter keeps every hundredth contact", rows: () => people.filter((_, i) => i % 100 === 10), place: 0 },
  { change: "it is removed itself", rows: () => people.filter((person) => person.id !== "c10"), place: null },
  { change: "a filter drops it with its neighbours", rows: () => people.slice(20), place: null },
];

describe.each(lists)("the row window of $name", ({ rowHeight, list }) => {
  it("renders through the kit's hook, keeps the focused row in place through a far scroll, and lets it go on blur", longList, async () => {
    const layout = standInRowLayout({ rowHeight });
    const onToggle = vi.fn();
    render(
      <MemoryRouter future={{ v7_startTransition: true, v7_relativeSplatPath: true }}>
        <main>{list(onToggle)}</main>
      </MemoryRouter>,
    );
    expect(useRowWindow).toHaveBeenCalled();
    const user = userEvent.setup();
    const box = tickBox(10);
    act(() => box.focus());

    layout.scrollTo(layout.listTop + 4000 * rowHeight);
    expect(document.activeElement).toBe(box);
    const rows = renderedRows();
    const windowStart = rows[3];
    expect(rows.slice(0, 3)).toEqual([9, 10, 11]);
    expect(windowStart).toBeGreaterThan(3900);
    expect(rows).toContain(4000);
    expect(rows).toEqual([...rows].sort((a, b) => a - b));
    // In place: gaps above and below stand in for the rows between.
    const kept = rowOf(box);
    expect(kept.previousElementSibling?.previousElementSibling?.getAttribute("aria-hidden")).toBe("true");
    const between = rowOf(tickBox(11)).nextElementSibling as HTMLElement;
    expect(between.getAttribute("aria-hidden")).toBe("true");
    expect(between.querySelector("td") ?? between).toHaveProperty("style.height", `${(windowStart - 12) * rowHeight}px`);
    if (kept.tagName === "TR") expect(kept.getAttribute("aria-rowindex")).toBe("12");

    // Space ticks it; Tab walks on to the next row, Shift+Tab comes back.
    await user.keyboard(" ");
    expect(onToggle).toHaveBeenCalledWith("c10");
    for (let step = 0; step < 4 && rowOf(document.activeElement!) === kept; step++) await user.tab();
    expect(document.activeElement).toBe(tickBox(11));
    await user.tab({ shift: true });
    expect(rowOf(document.activeElement!)).toBe(kept);

    act(() => (document.activeElement as HTMLElement).blur());
    await waitFor(() => expect(renderedRows()[0]).toBe(windowStart));
    expect(renderedRows()).not.toContain(10);
    expect(box.isConnected).toBe(false);
  });
});

describe.each(lists)("the row window of $name, as the list changes under the focus", ({ name, rowHeight, list }) => {
  it.each(changes)("keeps the focused contact's row when $change", longList, async ({ rows, place }) => {
    const layout = standInRowLayout({ rowHeight });
    const onToggle = vi.fn();
    const { rerender } = render(inRouter(list(onToggle)));
    const user = userEvent.setup();
    act(() => tickBox(10).focus());
    layout.scrollTo(layout.listTop + 4000 * rowHeight);
    const windowStart = renderedRows().find((row) => row > 100)!;

    const changed = rows();
    rerender(inRouter(list(onToggle, changed)));
    const listElement = document.querySelector(name === "the contacts table" ? "tbody" : "ul")!;
    if (place === null) {
      // Not another contact's tick box: the list holds the focus.
      expect(document.activeElement).toBe(listElement);
      await user.keyboard(" ");
      expect(onToggle).not.toHaveBeenCalled();
      expect(renderedRows().some((row) => row < 100)).toBe(false);
    } else {
      const box = tickBox(10);
      expect(document.activeElement).toBe(box);
      expect(renderedRows()).toContain(10);
      const row = rowOf(box);
      expect(rowsBefore(row, rowHeight)).toBe(place);
      if (row.tagName === "TR") {
        expect(row.getAttribute("aria-rowindex")).toBe(String(place + 2));
        expect(row.closest("table")!.getAttribute("aria-rowcount")).toBe(String(changed.length + 1));
      }
      await user.keyboard(" ");
      expect(onToggle).toHaveBeenCalledTimes(1);
      expect(onToggle).toHaveBeenCalledWith("c10");
    }
    // The rows in the view are still there, in order.
    expect(renderedRows()).toEqual([...renderedRows()].sort((a, b) => a - b));
    if (changed.length > windowStart) expect(renderedRows().some((row) => row >= windowStart)).toBe(true);

    // Leaving the list lets the kept row go.
    act(() => (document.activeElement as HTMLElement).blur());
    await waitFor(() => expect(renderedRows().every((row) => row > 100)).toBe(true));
    expect(listElement.hasAttribute("tabindex")).toBe(false);
  });
});

describe("the row window, as the user removes the focused row", () => {
  function RemovingMembers({ initial }: { initial: readonly Contact[] }) {
    const [members, setMembers] = useState(initial);
    return (
      <MemberList
        members={members}
        selection={emptySelection}
        onToggle={noop}
        onRemove={(id) => setMembers((rows) => rows.filter((row) => row.id !== id))}
        onRemoveSelected={noop}
        onClearSelection={noop}
      />
    );
  }
  const removeButton = (row: number) => screen.getByRole("button", { name: `P ${String(row).padStart(4, "0")} aus Gruppe entfernen` });

  it("hands the focus to the same control of the next row, the previous at the end, and keeps the scroll", longList, async () => {
    const layout = standInRowLayout({ rowHeight: 60 });
    render(inRouter(<RemovingMembers initial={people.slice(0, 300)} />));
    const user = userEvent.setup();
    layout.scrollTo(layout.listTop + 100 * 60);
    const main = document.querySelector("main")!;
    act(() => removeButton(110).focus());

    await user.keyboard("{Enter}");
    expect(screen.queryByRole("button", { name: "P 0110 aus Gruppe entfernen" })).toBeNull();
    expect(document.activeElement).toBe(removeButton(111));
    await user.keyboard("{Enter}");
    expect(document.activeElement).toBe(removeButton(112));
    expect(main.scrollTop).toBe(layout.listTop + 100 * 60);

    // The last row hands it to the one before.
    layout.scrollTo(layout.listTop + 290 * 60);
    act(() => removeButton(299).focus());
    await user.click(removeButton(299));
    expect(document.activeElement).toBe(removeButton(298));
  });

  it("gives the focus to the empty list's note when the last row goes", async () => {
    function Page() {
      const [members, setMembers] = useState(people.slice(0, 1));
      return members.length === 0 ? (
        <EmptyState title="Noch keine Mitglieder" />
      ) : (
        <MemberList
          members={members}
          selection={emptySelection}
          onToggle={noop}
          onRemove={() => setMembers([])}
          onRemoveSelected={noop}
          onClearSelection={noop}
        />
      );
    }
    standInRowLayout({ rowHeight: 60 });
    render(inRouter(<Page />));
    const user = userEvent.setup();
    act(() => removeButton(0).focus());
    await user.keyboard("{Enter}");
    await waitFor(() => expect(document.activeElement?.textContent).toBe("Noch keine Mitglieder"));
  });
});

describe("the row window, on the way back to a row far down the list", () => {
  // The link is a row's last control: Tab goes on to the next row's tick box.
  const ways: { way: string; rowsOnReturn: () => Contact[]; focused: string; next: number }[] = [
    { way: "the opened row is still there", rowsOnReturn: () => people, focused: "P 0189", next: 190 },
    // Row 185 is the first in view, and not among the rows rendered first.
    { way: "the opened row has left the list", rowsOnReturn: () => people.filter((person) => person.id !== "c189"), focused: "P 0185", next: 186 },
  ];

  it.each(ways)("gives the focus back to the same control when $way", longList, async ({ rowsOnReturn, focused, next }) => {
    const layout = standInRowLayout({ rowHeight: 53 });
    let listed: readonly Contact[] = people;
    const ListPage = () => lists[0].list(noop, listed);
    const OpenedPage = () => (
      <Link to="/contacts" state={restoreViewState}>
        Zur Liste
      </Link>
    );
    render(
      <MemoryRouter initialEntries={["/contacts"]} future={{ v7_startTransition: true, v7_relativeSplatPath: true }}>
        <main>
          <Routes>
            <Route path="/contacts" element={<ListPage />} />
            <Route path="/contacts/:id" element={<OpenedPage />} />
          </Routes>
        </main>
      </MemoryRouter>,
    );
    const user = userEvent.setup();
    layout.scrollTo(layout.listTop + 185 * 53);
    await user.click(screen.getByRole("link", { name: "P 0189" }));

    listed = rowsOnReturn();
    await user.click(screen.getByRole("link", { name: "Zur Liste" }));
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole("link", { name: focused })));
    // On from there, not from the top.
    await user.tab();
    expect(document.activeElement).toBe(tickBox(next));
  });
});
