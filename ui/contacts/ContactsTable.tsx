import { memo, useEffect, useLayoutEffect, useMemo, useRef, type Ref } from "react";
import { Link } from "react-router-dom";
import type { Contact } from "../model";
import { useListReturn } from "../shell";
import { AvatarFace, focusableSelector, joinClasses, rowHeightMemory, useRowWindow } from "../shell/kit";
import { rowInView, type RowFocusRequest } from "./rowFocus";
import type { SortDir, SortKey } from "./contactsView";
import { SortHeader } from "./SortHeader";

export interface ContactsTableProps {
  rows: readonly Contact[];
  selection: ReadonlySet<string>;
  allSelected: boolean;
  /** Contact id → display URL of the contact's photo. */
  photoUrls: ReadonlyMap<string, string>;
  sortKey: SortKey;
  sortDir: SortDir;
  onSort: (key: SortKey) => void;
  onToggleRow: (id: string) => void;
  onToggleAll: () => void;
  /** The contacts of the rows rendered now, in order. */
  onRowsRendered?: (ids: string[]) => void;
  /** A contact whose row is brought into view once, when it is not rendered:
   * the guided tour points at it. */
  revealId?: string | null;
  /** A row whose control takes the focus once, brought into view first. */
  focusRow?: RowFocusRequest | null;
  /** The row asked for has the focus, or is not in the list. */
  onFocusRowDone?: () => void;
  tableRef?: Ref<HTMLTableElement>;
}

const cell = "truncate px-3 py-2.5";
const columnCount = 5;
const contactRowHeight = rowHeightMemory(53);
const contactKey = (contact: Contact) => contact.id;

function orDash(text: string | undefined): string {
  return text ? text : "—";
}

// A row renders again only when its own contact, its tick or its photo
// changes.
const ContactRow = memo(function ContactRow({
  contact,
  rowIndex,
  selected,
  photoUrl,
  onToggle,
}: {
  contact: Contact;
  /** The row's place in the table, its header row counted. */
  rowIndex: number;
  selected: boolean;
  photoUrl: string | undefined;
  onToggle: (id: string) => void;
}) {
  const fullName = `${contact.firstName} ${contact.lastName}`;
  const phone = contact.mobile || contact.phone;
  return (
    <tr
      data-contact-id={contact.id}
      aria-rowindex={rowIndex}
      className={joinClasses(
        "border-t border-edge-soft",
        selected ? "bg-brand-tint/70" : "hover:bg-slate-50",
        contact.archived && "opacity-60",
      )}
    >
      <td className="px-3 py-2.5">
        <input
          type="checkbox"
          aria-label={`${fullName} auswählen`}
          checked={selected}
          onChange={() => onToggle(contact.id)}
          className="h-4 w-4 rounded border-slate-300 accent-indigo-600"
        />
      </td>
      <td className={cell}>
        <Link
          to={`/contacts/${encodeURIComponent(contact.id)}`}
          title={fullName}
          className="flex min-w-0 items-center gap-2.5 font-medium text-slate-900 hover:text-indigo-700"
        >
          <AvatarFace size="sm" firstName={contact.firstName} lastName={contact.lastName} picture={photoUrl} />
          <span className="truncate">{fullName}</span>
          {contact.archived && (
            <span className="shrink-0 text-[10px] font-semibold uppercase tracking-wider text-slate-500">archiviert</span>
          )}
        </Link>
      </td>
      <td className={joinClasses(cell, "text-slate-600")} title={contact.email}>
        {orDash(contact.email)}
      </td>
      <td className={joinClasses(cell, "text-slate-600")} title={phone}>
        {orDash(phone)}
      </td>
      <td className={joinClasses(cell, "text-slate-600")} title={contact.company}>
        {orDash(contact.company)}
      </td>
    </tr>
  );
});

/** Stands in for rows that are not rendered. */
function SpacerRow({ height }: { height: number }) {
  return (
    <tr aria-hidden="true">
      <td colSpan={columnCount} style={{ height, padding: 0 }} />
    </tr>
  );
}

/** The table renders only the rows in and near the view and the row that
 * holds the focus; the rest is spacer, so the page keeps its full height and
 * showing 50,000 rows costs what showing 200 does. */
export function ContactsTable({
  rows,
  selection,
  allSelected,
  photoUrls,
  sortKey,
  sortDir,
  onSort,
  onToggleRow,
  onToggleAll,
  onRowsRendered,
  revealId = null,
  focusRow = null,
  onFocusRowDone,
  tableRef,
}: ContactsTableProps) {
  const { list, pieces, window: shown, rowHeight, scrollToRow } = useRowWindow<HTMLTableSectionElement, Contact>(rows, {
    rowHeight: contactRowHeight,
    keyOf: contactKey,
    returnTo: useListReturn(),
  });
  const { start, end } = shown;
  const rendered = useMemo(
    () => pieces.flatMap((piece) => (piece.kind === "row" ? [rows[piece.index]] : [])),
    [pieces, rows],
  );

  const revealIndex = useMemo(() => (revealId === null ? -1 : rows.findIndex((contact) => contact.id === revealId)), [rows, revealId]);
  const revealed = useRef<string | null>(null);
  useLayoutEffect(() => {
    // Asked for again after a pause, the row is brought back again.
    if (revealId === null) revealed.current = null;
    if (revealIndex < 0 || revealed.current === revealId) return;
    revealed.current = revealId;
    if (revealIndex < start || revealIndex >= end) scrollToRow(revealIndex);
  }, [revealId, revealIndex, start, end, scrollToRow]);

  const focusIndex = useMemo(() => (focusRow === null ? -1 : rows.findIndex((contact) => contact.id === focusRow.id)), [rows, focusRow]);
  const focusDone = useRef<RowFocusRequest | null>(null);
  const focusScrolled = useRef<RowFocusRequest | null>(null);
  useLayoutEffect(() => {
    if (focusRow === null || focusDone.current === focusRow) return;
    if (focusIndex < 0) {
      focusDone.current = focusRow;
      onFocusRowDone?.();
      return;
    }
    const row = Array.from(list.current?.children ?? []).find(
      (element) => element instanceof HTMLElement && element.dataset.contactId === focusRow.id,
    );
    if (row === undefined) {
      // Once it is rendered, after the scroll.
      if (focusScrolled.current !== focusRow) scrollToRow(focusIndex);
      focusScrolled.current = focusRow;
      return;
    }
    const control = row.querySelectorAll<HTMLElement>(focusableSelector)[focusRow.control];
    if (!control) return;
    focusDone.current = focusRow;
    const inView = rowInView(row);
    control.focus({ preventScroll: inView });
    onFocusRowDone?.();
  });

  useEffect(() => {
    onRowsRendered?.(rendered.map((contact) => contact.id));
  }, [rendered, onRowsRendered]);

  const header = (key: SortKey, label: string, width: string) => (
    <SortHeader label={label} active={sortKey === key} dir={sortDir} onClick={() => onSort(key)} className={width} />
  );
  return (
    <div data-tour="contacts-table" className="overflow-hidden rounded-2xl border border-edge bg-white shadow-long-list">
      <table ref={tableRef} aria-label="Kontakte" aria-rowcount={rows.length + 1} className="w-full table-fixed text-sm">
        <thead className="bg-canvas">
          <tr aria-rowindex={1}>
            <th scope="col" data-tour="bulk-select" className="w-11 px-3 py-2.5 text-left">
              <input
                type="checkbox"
                aria-label="Alle sichtbaren Kontakte auswählen"
                checked={allSelected}
                onChange={onToggleAll}
                className="h-4 w-4 rounded border-slate-300 accent-indigo-600"
              />
            </th>
            {header("name", "Name", "w-[30%]")}
            {header("email", "E-Mail", "w-[28%]")}
            <th scope="col" className="w-[18%] px-3 py-2.5 text-left text-[11px] font-semibold uppercase tracking-wider text-slate-500">
              Telefon
            </th>
            {header("company", "Firma", "w-[24%]")}
          </tr>
        </thead>
        <tbody ref={list}>
          {pieces.map((piece) => {
            if (piece.kind === "gap") return <SpacerRow key={piece.key} height={piece.rows * rowHeight} />;
            const contact = rows[piece.index];
            return (
              // Keyed by contact, as the row window follows the focused row;
              // apart from the gaps' keys.
              <ContactRow
                key={`c:${contact.id}`}
                contact={contact}
                rowIndex={piece.index + 2}
                selected={selection.has(contact.id)}
                photoUrl={photoUrls.get(contact.id)}
                onToggle={onToggleRow}
              />
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
