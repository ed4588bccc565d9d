// @vitest-environment jsdom
import type { ReactElement } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import type { Contact } from "../../model";
import { contact } from "../../model/testing/records";
import { ContactsTable } from "../../contacts/ContactsTable";
import { MemberList } from "../../groups-events/groups/MemberList";
import { emptySelection } from "../../groups-events/groups/orderedSelection";
import { standInRowLayout } from "../testing/rowLayout";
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

const lists: { name: string; rowHeight: number; list: (onToggle: (id: string) => void) => ReactElement }[] = [
  {
    name: "the contacts table",
    rowHeight: 53,
    list: (onToggle) => (
      <ContactsTable
        rows={people}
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
    list: (onToggle) => (
      <MemberList members={people} selection={emptySelection} onToggle={onToggle} onRemove={noop} onRemoveSelected={noop} onClearSelection={noop} />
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
