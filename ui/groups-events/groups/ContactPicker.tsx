import { useMemo, useRef, useState } from "react";
import { Search } from "lucide-react";
import type { Contact } from "../../model";
import { useDataStore } from "../../store";
import { Button, Input, ListGap, TickBox, joinClasses, rowHeightMemory, useRowWindow } from "../../shell/kit";
import { ContactRowText } from "./ContactRowText";
import { emptySelection, keptSelection, selectedIds, toggledSelection, type OrderedSelection } from "./orderedSelection";
import { allToggleClears, listedContacts, offeredContacts, toggledAll } from "./pickerModel";

export interface ContactPickerProps {
  /** Contacts that are not offered. */
  excludeIds?: ReadonlySet<string>;
  onCancel: () => void;
  /** The selected contact ids in the order they were ticked. */
  onConfirm: (ids: string[]) => void;
  confirmLabel?: string;
}

// Fixed, so that the list can render only the rows near the view.
const rowHeight = 52;
const pickerRowHeight = rowHeightMemory(rowHeight);
const pickerKey = (contact: Contact) => contact.id;

/** Ticks active contacts out of a searchable list. */
export function ContactPicker({ excludeIds, onCancel, onConfirm, confirmLabel = "Hinzufügen" }: ContactPickerProps) {
  const contacts = useDataStore((state) => state.db.contacts);
  const [search, setSearch] = useState("");
  const [selection, setSelection] = useState<OrderedSelection>(emptySelection);

  const offered = useMemo(() => offeredContacts(contacts, excludeIds), [contacts, excludeIds]);
  const offeredIds = useMemo(() => new Set(offered.map((contact) => contact.id)), [offered]);
  const listed = useMemo(() => listedContacts(offered, search), [offered, search]);
  // Ticked contacts that have since been archived or deleted count no more;
  // those merely hidden by the search stay selected.
  const chosen = useMemo(() => keptSelection(selection, (id) => offeredIds.has(id)), [selection, offeredIds]);

  const confirm = () => {
    if (chosen.size > 0) onConfirm(selectedIds(chosen));
  };

  return (
    <div className="flex flex-col gap-4">
      <div className="relative shrink-0">
        <Search
          size={16}
          aria-hidden="true"
          className="pointer-events-none absolute left-3 top-1/2 -translate-y-1/2 text-slate-400"
        />
        <Input
          type="search"
          aria-label="Kontakte suchen"
          placeholder="Kontakte suchen…"
          autoFocus
          value={search}
          onChange={(event) => setSearch(event.target.value)}
          className="w-full pl-9"
        />
      </div>

      {listed.length === 0 ? (
        <div className="rounded-xl border border-dashed border-edge px-4 py-6 text-center text-sm text-slate-500">
          Keine passenden Kontakte.
        </div>
      ) : (
        <PickerRows listed={listed} selection={chosen} onToggle={(id) => setSelection(toggledSelection(chosen, id))} />
      )}

      <div className="flex items-center justify-between gap-3 border-t border-edge-soft pt-4">
        <div className="flex items-center gap-3 text-sm text-slate-600">
          <span aria-live="polite">{chosen.size} ausgewählt</span>
          {listed.length > 0 && (
            <button
              type="button"
              className="font-medium text-brand hover:underline"
              onClick={() => setSelection(toggledAll(chosen, listed))}
            >
              {allToggleClears(chosen, listed) ? "Keine" : "Alle"}
            </button>
          )}
        </div>
        <div className="flex gap-2">
          <Button variant="secondary" onClick={onCancel}>
            Abbrechen
          </Button>
          <Button onClick={confirm} disabled={chosen.size === 0}>
            {confirmLabel}
          </Button>
        </div>
      </div>
    </div>
  );
}

interface PickerRowsProps {
  listed: readonly Contact[];
  selection: OrderedSelection;
  onToggle: (id: string) => void;
}

function PickerRows({ listed, selection, onToggle }: PickerRowsProps) {
  const box = useRef<HTMLDivElement>(null);
  // Gaps as high as the rows measure, so that rows stay put as the window moves.
  const { list, pieces, rowHeight: measured } = useRowWindow<HTMLUListElement, Contact>(listed, {
    rowHeight: pickerRowHeight,
    scroller: box,
    keyOf: pickerKey,
  });
  return (
    <div ref={box} className="max-h-[50vh] overflow-y-auto">
      <ul ref={list} className="flex flex-col">
        {pieces.map((piece) => {
          if (piece.kind === "gap") return <ListGap key={piece.key} height={piece.rows * measured} />;
          const contact = listed[piece.index];
          const ticked = selection.has(contact.id);
          return (
            // The row is the positioned element of its hidden checkbox, so
            // that the checkbox stands in the row and focusing it scrolls
            // the list's box to the row.
            <li key={`c:${contact.id}`} style={{ height: rowHeight }} className="relative">
              <label
                className={joinClasses(
                  "flex h-full cursor-pointer items-center gap-3 rounded-xl px-3 transition-colors duration-200 ease-brand hover:bg-slate-900/5",
                  ticked && "bg-brand-tint hover:bg-brand-tint",
                )}
              >
                <input type="checkbox" className="peer sr-only" checked={ticked} onChange={() => onToggle(contact.id)} />
                <TickBox ticked={ticked} className="peer-focus-visible:ring-2 peer-focus-visible:ring-indigo-600 peer-focus-visible:ring-offset-2" />
                <ContactRowText contact={contact} />
              </label>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
