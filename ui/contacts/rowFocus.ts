// Which row of the contacts table takes the focus after an action on the
// page: a new contact's own row, or after rows leave the list the row that
// followed the last of them the user saw.

/** A row's control to focus, by its place in the row: 0 the tick box, 1 the
 * name. A new request is a new object. */
export interface RowFocusRequest {
  id: string;
  control: 0 | 1;
}

/** The part of the page's scroll area that is not under its sticky header. */
function visibleBand(element: Element): { top: number; bottom: number } {
  const view = element.closest("main");
  const box = view?.getBoundingClientRect() ?? { top: 0, bottom: window.innerHeight };
  const header = view?.querySelector(":scope > * > header, :scope > header");
  const headerBottom = header?.getBoundingClientRect().bottom ?? box.top;
  return { top: Math.max(box.top, headerBottom), bottom: box.bottom };
}

/** Whether the row stands in view, wholly or in part. */
export function rowInView(row: Element): boolean {
  const band = visibleBand(row);
  const box = row.getBoundingClientRect();
  return box.bottom > band.top && box.top < band.bottom;
}

/** The row that stays in the user's place when the selected rows leave the
 * list (`leaving`) or only lose their ticks: the first unselected row after
 * the last selected row in view, else the nearest one before it; without
 * `leaving`, that last selected row itself. Null when no selected row is in
 * view. */
export function rowAfterSelection(rows: readonly HTMLElement[], selection: ReadonlySet<string>, leaving: boolean): string | null {
  const idOf = (row: HTMLElement) => row.dataset.contactId ?? "";
  let last = -1;
  for (let index = 0; index < rows.length; index++) {
    if (selection.has(idOf(rows[index])) && rowInView(rows[index])) last = index;
  }
  if (last < 0) return null;
  if (!leaving) return idOf(rows[last]);
  for (let index = last + 1; index < rows.length; index++) if (!selection.has(idOf(rows[index]))) return idOf(rows[index]);
  for (let index = last - 1; index >= 0; index--) if (!selection.has(idOf(rows[index]))) return idOf(rows[index]);
  return null;
}

/** The rendered rows of the table, in order. */
export function renderedRows(table: HTMLTableElement | null): HTMLElement[] {
  return table === null ? [] : Array.from(table.querySelectorAll<HTMLElement>("tbody tr[data-contact-id]"));
}
