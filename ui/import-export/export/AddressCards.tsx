import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { Contact } from "../../model";
import { rowHeightMemory, useRowWindow } from "../../shell/kit";
import { addressLines } from "./addressBlock";

// A card holds at most four lines; each is cut to the card's width, so every
// row of cards has the same height and a list of tens of thousands renders
// only the rows near the view. The row's height takes the gap below it.
const cardRowHeight = 118;
const cardRows = rowHeightMemory(cardRowHeight);

/** Two cards a row from the small breakpoint on, one below it. */
const twoColumnsQuery = "(min-width: 640px)";

function twoColumnsNow(): boolean {
  return typeof window.matchMedia === "function" && window.matchMedia(twoColumnsQuery).matches;
}

function useCardColumns(): number {
  const [two, setTwo] = useState(twoColumnsNow);
  useEffect(() => {
    if (typeof window.matchMedia !== "function") return;
    const query = window.matchMedia(twoColumnsQuery);
    const follow = () => setTwo(query.matches);
    follow();
    query.addEventListener("change", follow);
    return () => query.removeEventListener("change", follow);
  }, []);
  return two ? 2 : 1;
}

/** The address blocks as cards, with their lines, in a box that scrolls by
 * itself. */
export function AddressCards({ contacts }: { contacts: readonly Contact[] }) {
  const columns = useCardColumns();
  // Each row stands for the place of its first card.
  const rows = useMemo(
    () => Array.from({ length: Math.ceil(contacts.length / columns) }, (_, row) => row * columns),
    [contacts, columns],
  );
  const keyOf = useCallback((first: number) => contacts[first].id, [contacts]);
  const box = useRef<HTMLDivElement>(null);
  const { list, pieces } = useRowWindow<HTMLDivElement, number>(rows, { rowHeight: cardRows, scroller: box, keyOf });

  return (
    <div ref={box} tabIndex={0} aria-label="Anschriften" className="max-h-[55vh] overflow-y-auto rounded-xl outline-none focus-visible:ring-2 focus-visible:ring-indigo-500">
      <div ref={list} role="list">
        {pieces.map((piece) => {
          if (piece.kind === "gap") return <div key={piece.key} aria-hidden="true" style={{ height: piece.rows * cardRowHeight }} />;
          const first = rows[piece.index];
          return (
            <div key={`r:${contacts[first].id}`} role="none" style={{ height: cardRowHeight }} className="grid grid-cols-1 gap-3 pb-3 sm:grid-cols-2">
              {contacts.slice(first, first + columns).map((contact, offset) => (
                <AddressCard key={contact.id} contact={contact} position={first + offset + 1} of={contacts.length} />
              ))}
            </div>
          );
        })}
      </div>
    </div>
  );
}

function AddressCard({ contact, position, of }: { contact: Contact; position: number; of: number }) {
  const lines = addressLines(contact) ?? [];
  return (
    <div
      role="listitem"
      aria-posinset={position}
      aria-setsize={of}
      className="min-w-0 rounded-xl border border-edge bg-white px-4 py-3 text-sm leading-5 text-slate-800 shadow-soft"
    >
      {lines.map((line, index) => (
        <span key={index} className="block truncate" title={line}>
          {line}
        </span>
      ))}
    </div>
  );
}
