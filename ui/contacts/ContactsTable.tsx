import { memo, useDeferredValue } from "react";
import { Link } from "react-router-dom";
import type { Contact } from "../model";
import { Avatar, joinClasses } from "../shell/kit";
import type { SortDir, SortKey } from "./contactsView";
import { SortHeader } from "./SortHeader";

export interface ContactsTableProps {
  rows: readonly Contact[];
  selection: ReadonlySet<string>;
  allSelected: boolean;
  sortKey: SortKey;
  sortDir: SortDir;
  onSort: (key: SortKey) => void;
  onToggleRow: (id: string) => void;
  onToggleAll: () => void;
}

const cell = "truncate px-3 py-2.5";

/** Rows that follow a change at once: more than any window shows. The rows
 * after them follow in a deferred render, so a keystroke at 50,000 contacts
 * updates what is on screen without waiting for the rest. */
export const urgentRows = 50;

function orDash(text: string | undefined): string {
  return text ? text : "—";
}

const ContactRow = memo(function ContactRow({
  contact,
  selected,
  onToggle,
}: {
  contact: Contact;
  selected: boolean;
  onToggle: (id: string) => void;
}) {
  const fullName = `${contact.firstName} ${contact.lastName}`;
  const phone = contact.mobile || contact.phone;
  return (
    <tr
      data-contact-id={contact.id}
      className={joinClasses(
        "border-t border-edge-soft transition-colors duration-150",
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
          <Avatar size="sm" firstName={contact.firstName} lastName={contact.lastName} contactId={contact.id} />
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

export function ContactsTable({ rows, selection, allSelected, sortKey, sortDir, onSort, onToggleRow, onToggleAll }: ContactsTableProps) {
  const laterRows = useDeferredValue(rows);
  // Until the deferred render catches up, the rows below the urgent ones are
  // those of the previous result, never more than the new result has.
  const shown = laterRows === rows ? rows : rows.slice(0, urgentRows).concat(laterRows.slice(urgentRows, rows.length));
  const header = (key: SortKey, label: string, width: string) => (
    <SortHeader label={label} active={sortKey === key} dir={sortDir} onClick={() => onSort(key)} className={width} />
  );
  return (
    <div data-tour="contacts-table" className="overflow-hidden rounded-2xl border border-edge bg-white shadow-soft">
      <table className="w-full table-fixed text-sm">
        <thead className="bg-canvas">
          <tr>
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
        <tbody>
          {shown.map((contact, index) => (
            // Keyed by place: a new search or sort then rewrites the rows'
            // texts instead of building 200 rows anew. Rows keep no state.
            <ContactRow key={index} contact={contact} selected={selection.has(contact.id)} onToggle={onToggleRow} />
          ))}
        </tbody>
      </table>
    </div>
  );
}
