import { Link } from "react-router-dom";
import { UserMinus } from "lucide-react";
import type { Contact } from "../../model";
import { useListReturn } from "../../shell";
import { Button, ListGap, SelectionCount, joinClasses, rowHeightMemory, useRescueFocusWhenHidden, useRowWindow } from "../../shell/kit";
import { ContactRowText } from "./ContactRowText";
import type { OrderedSelection } from "./orderedSelection";

interface MemberListProps {
  members: readonly Contact[];
  selection: OrderedSelection;
  onToggle: (id: string) => void;
  onRemove: (id: string) => void;
  onRemoveSelected: () => void;
  onClearSelection: () => void;
}

// Fixed, so that a group of tens of thousands renders only the rows near the
// view.
const rowHeight = 60;
const memberRowHeight = rowHeightMemory(rowHeight);
const memberKey = (contact: Contact) => contact.id;

export function MemberList({ members, selection, onToggle, onRemove, onRemoveSelected, onClearSelection }: MemberListProps) {
  const { list, pieces } = useRowWindow<HTMLUListElement, Contact>(members, {
    rowHeight: memberRowHeight,
    keyOf: memberKey,
    returnTo: useListReturn(),
  });
  // The bar goes with the selection its action emptied: the list takes the
  // focus from its button.
  useRescueFocusWhenHidden(selection.size > 0);
  return (
    <div data-tour="group-members" className="overflow-hidden rounded-2xl border border-edge bg-white shadow-long-list">
      <SelectionCount count={selection.size} />
      {selection.size > 0 && (
        <div className="flex items-center gap-3 border-b border-edge bg-brand-tint px-4 py-2">
          <span className="text-sm font-medium text-slate-700">{selection.size} ausgewählt</span>
          <Button variant="secondary" size="sm" onClick={onRemoveSelected}>
            <UserMinus size={14} aria-hidden="true" />
            Aus Gruppe entfernen
          </Button>
          <Button variant="ghost" size="sm" onClick={onClearSelection}>
            Auswahl aufheben
          </Button>
        </div>
      )}
      <ul ref={list}>
        {pieces.map((piece) => {
          if (piece.kind === "gap") return <ListGap key={piece.key} height={piece.rows * rowHeight} />;
          const contact = members[piece.index];
          const selected = selection.has(contact.id);
          const name = `${contact.firstName} ${contact.lastName}`;
          return (
            <li
              key={`c:${contact.id}`}
              style={{ height: rowHeight }}
              className={joinClasses(
                "flex items-center gap-3 border-b border-edge-soft px-4 last:border-b-0",
                selected && "bg-brand-tint",
              )}
            >
              <input
                type="checkbox"
                aria-label={`${name} auswählen`}
                checked={selected}
                onChange={() => onToggle(contact.id)}
                className="h-4 w-4 shrink-0 rounded border-slate-300 accent-indigo-600"
              />
              <Link to={`/contacts/${encodeURIComponent(contact.id)}`} className="flex min-w-0 flex-1 items-center gap-3 hover:text-indigo-700">
                <ContactRowText contact={contact} />
              </Link>
              <button
                type="button"
                title="Aus Gruppe entfernen"
                aria-label={`${name} aus Gruppe entfernen`}
                onClick={() => onRemove(contact.id)}
                className="rounded-lg p-1.5 text-slate-400 transition-colors hover:bg-rose-50 hover:text-rose-600"
              >
                <UserMinus size={16} aria-hidden="true" />
              </button>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
