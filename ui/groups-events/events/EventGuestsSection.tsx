import { Link } from "react-router-dom";
import { Plus, UserMinus } from "lucide-react";
import type { Contact } from "../../model";
import { ExportBar, eventFileSlug } from "../../import-export";
import { Avatar, useListReturn } from "../../shell";
import { Button, EmptyState, ListGap, rowHeightMemory, useRowWindow } from "../../shell/kit";
import { contactSubline } from "../groups/nameOrder";

export interface EventGuestsSectionProps {
  eventName: string;
  guests: readonly Contact[];
  directIds: ReadonlySet<string>;
  onAdd: () => void;
  onRemove: (contactId: string) => void;
}

// Fixed, so that a guest list of tens of thousands renders only the rows
// near the view.
const rowHeight = 60;
const guestRowHeight = rowHeightMemory(rowHeight);
const guestKey = (guest: Contact) => guest.id;

const smallLabel = "shrink-0 rounded-full bg-slate-100 px-1.5 py-0.5 text-[10px] font-semibold uppercase tracking-wider text-slate-500";

function GuestRow({ guest, direct, onRemove }: { guest: Contact; direct: boolean; onRemove: (contactId: string) => void }) {
  const subline = contactSubline(guest);
  return (
    <li style={{ height: rowHeight }} className="flex items-center gap-3 border-b border-edge-soft px-4 last:border-b-0">
      <Link to={`/contacts/${encodeURIComponent(guest.id)}`} className="flex min-w-0 flex-1 items-center gap-3 hover:text-indigo-700">
        <Avatar size="sm" firstName={guest.firstName} lastName={guest.lastName} contactId={guest.id} />
        <span className="min-w-0">
          <span className="flex min-w-0 items-center gap-1.5">
            <span className="truncate text-sm font-medium text-slate-900">
              {guest.firstName} {guest.lastName}
            </span>
            {!direct && <span className={smallLabel}>über Gruppe</span>}
            {guest.archived && <span className={smallLabel}>archiviert</span>}
          </span>
          {subline !== undefined && <span className="block truncate text-xs text-slate-500">{subline}</span>}
        </span>
      </Link>
      {direct && (
        <button
          type="button"
          title="Einladung zurücknehmen"
          aria-label={`${guest.firstName} ${guest.lastName} entfernen`}
          onClick={() => onRemove(guest.id)}
          className="inline-flex h-8 w-8 shrink-0 items-center justify-center rounded-lg text-slate-400 transition-colors duration-200 ease-brand hover:bg-rose-50 hover:text-rose-600"
        >
          <UserMinus size={16} aria-hidden="true" />
        </button>
      )}
    </li>
  );
}

export function EventGuestsSection({ eventName, guests, directIds, onAdd, onRemove }: EventGuestsSectionProps) {
  const { list, pieces } = useRowWindow<HTMLUListElement, Contact>(guests, {
    rowHeight: guestRowHeight,
    keyOf: guestKey,
    returnTo: useListReturn(),
  });
  return (
    <section className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h2 className="font-display text-base font-semibold tracking-tight text-slate-900">Gästeliste ({guests.length})</h2>
        <div className="flex flex-wrap items-center gap-2">
          <ExportBar contacts={guests} fileBase={`teilnehmer-${eventFileSlug(eventName)}`} subject={eventName} />
          <Button size="sm" onClick={onAdd}>
            <Plus size={14} aria-hidden="true" />
            Kontakt hinzufügen
          </Button>
        </div>
      </div>
      {guests.length === 0 ? (
        <EmptyState title="Noch niemand eingeladen" description="Lade ganze Gruppen oder einzelne Kontakte ein." />
      ) : (
        <ul ref={list} className="overflow-hidden rounded-2xl border border-edge bg-white shadow-long-list">
          {pieces.map((piece) => {
            if (piece.kind === "gap") return <ListGap key={piece.key} height={piece.rows * rowHeight} />;
            const guest = guests[piece.index];
            return <GuestRow key={`c:${guest.id}`} guest={guest} direct={directIds.has(guest.id)} onRemove={onRemove} />;
          })}
        </ul>
      )}
    </section>
  );
}
