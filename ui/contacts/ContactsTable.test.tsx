// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render } from "@testing-library/react";
import { MemoryRouter } from "react-router-dom";
import type { Contact } from "../model";
import { contact } from "../model/testing/records";
import { standInRowLayout, type RowLayout } from "../shell/testing/rowLayout";
import { ContactsTable } from "./ContactsTable";

const viewHeight = 800;
const rowHeight = 53;
const bodyTop = 200;

let layout: RowLayout;
beforeEach(() => {
  layout = standInRowLayout({ viewHeight, rowHeight, listTop: bodyTop });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const contacts: Contact[] = Array.from({ length: 5000 }, (_, i) => contact(`c${i}`, { firstName: `P${i}` }));

function show(rows: readonly Contact[], onRowsRendered = vi.fn(), onToggleRow = vi.fn(), revealId: string | null = null) {
  render(
    <MemoryRouter>
      <main>
        <ContactsTable
          rows={rows}
          selection={new Set(["c2"])}
          allSelected={false}
          photoUrls={new Map([["c1", "blob:c1"]])}
          sortKey="name"
          sortDir="asc"
          onSort={() => {}}
          onToggleRow={onToggleRow}
          onToggleAll={() => {}}
          onRowsRendered={onRowsRendered}
          revealId={revealId}
        />
      </main>
    </MemoryRouter>,
  );
  return { onRowsRendered, onToggleRow };
}

const rendered = () => Array.from(document.querySelectorAll("tr[data-contact-id]"));
const spacers = () => Array.from(document.querySelectorAll<HTMLElement>('tbody tr[aria-hidden="true"] td')).map((cell) => cell.style.height);

describe("the windowed contact table", () => {
  it("renders the rows in and near the view and stands in for the others, so the table has its full height", () => {
    const { onRowsRendered } = show(contacts);
    const rows = rendered();
    expect(rows.length).toBeGreaterThanOrEqual(Math.ceil((viewHeight - bodyTop) / rowHeight));
    expect(rows.length).toBeLessThan(60);
    expect(rows[0].getAttribute("data-contact-id")).toBe("c0");
    expect(rows[0].getAttribute("aria-rowindex")).toBe("2");
    expect(spacers()).toEqual([`${(5000 - rows.length) * rowHeight}px`]);
    expect(document.querySelector("table")?.getAttribute("aria-rowcount")).toBe("5001");
    expect(onRowsRendered).toHaveBeenLastCalledWith(rows.map((row) => row.getAttribute("data-contact-id")));
    // The photo comes from the map handed down, the tick from the selection.
    expect(rows[1].querySelector("img")?.getAttribute("src")).toBe("blob:c1");
    expect((rows[2].querySelector("input") as HTMLInputElement).checked).toBe(true);
  });

  it("follows the main area's scrolling", () => {
    show(contacts);
    layout.scrollTo(bodyTop + 3000 * rowHeight);
    const rows = rendered();
    const first = Number(rows[0].getAttribute("data-contact-id")!.slice(1));
    expect(first).toBeLessThanOrEqual(3000 - 12);
    expect(first).toBeGreaterThan(2900);
    expect(rows.map((row) => row.getAttribute("data-contact-id"))).toContain("c3014");
    expect(rows[0].getAttribute("aria-rowindex")).toBe(String(first + 2));
    const [above, below] = spacers();
    expect(above).toBe(`${first * rowHeight}px`);
    expect(below).toBe(`${(5000 - first - rows.length) * rowHeight}px`);
  });

  it("brings the row it is to reveal into the view, once", () => {
    show(contacts, vi.fn(), vi.fn(), "c3000");
    const view = document.querySelector("main")!;
    expect(view.scrollTop).toBe(bodyTop + 3000 * rowHeight - (viewHeight - rowHeight) / 2);
    layout.scrollTo(view.scrollTop);
    expect(rendered().map((row) => row.getAttribute("data-contact-id"))).toContain("c3000");
    // The user scrolls away: the row is not brought back.
    layout.scrollTo(0);
    expect(view.scrollTop).toBe(0);
  });

  it("ticks a row it renders", () => {
    const { onToggleRow } = show(contacts);
    fireEvent.click(rendered()[5].querySelector("input")!);
    expect(onToggleRow).toHaveBeenCalledWith("c5");
  });
});
