import { useId, useMemo, useState } from "react";
import { ArrowLeft, Merge } from "lucide-react";
import {
  defaultMergeChoices,
  defaultNotesChoice,
  mergeFieldRows,
  mergedValues,
  type Contact,
  type MergeChoices,
  type MergeRow,
} from "../../model";
import { Button } from "../../shell/kit";
import type { ContactOverrides } from "../../store";
import { richestContact } from "../planner";
import { MergeCell } from "./MergeCell";
import { MergeColumnHead } from "./MergeColumnHead";
import { MergeGroupsNote } from "./MergeGroupsNote";
import { MergeNotesChoice } from "./MergeNotesChoice";
import { guidanceText, takeColumn } from "./reviewChoices";

export interface MergeReviewProps {
  /** The records, in column order; two or more. */
  contacts: readonly Contact[];
  onMerge: (targetId: string, sourceIds: string[], overrides: ContactOverrides) => void;
  /** When given, a second button calls it. */
  onCancel?: () => void;
  cancelLabel?: string;
  /** Record id → where the record comes from. */
  sourceLabels?: ReadonlyMap<string, string>;
}

const labelWidth = 110;
const columnMinWidth = 190;
const gap = 8;

function gridStyle(columns: number) {
  return { gridTemplateColumns: `${labelWidth}px repeat(${columns}, minmax(${columnMinWidth}px, 1fr))`, gap };
}

/** Two or more records side by side: one value per field and the notes are
 * chosen, then they become one contact, or the caller hears otherwise. */
export function MergeReview({ contacts, onMerge, onCancel, cancelLabel = "Zurück", sourceLabels }: MergeReviewProps) {
  const group = useId();
  const [primary] = useState(() => richestContact(contacts));
  const rows = useMemo(() => mergeFieldRows(contacts), [contacts]);
  const [choices, setChoices] = useState<MergeChoices>(() => defaultMergeChoices(contacts, primary.id));
  const [notesChoice, setNotesChoice] = useState(() => defaultNotesChoice(contacts));
  const columns = contacts.length;
  const style = gridStyle(columns);

  const choose = (row: MergeRow, contactId: string) => setChoices((current) => ({ ...current, [row.field]: contactId }));

  const takeAll = (contact: Contact) => {
    const next = takeColumn(rows, choices, notesChoice, contact);
    setChoices(next.choices);
    setNotesChoice(next.notesChoice);
  };

  const merge = () => {
    const sourceIds = contacts.filter((contact) => contact.id !== primary.id).map((contact) => contact.id);
    onMerge(primary.id, sourceIds, mergedValues(contacts, choices, notesChoice, primary.id));
  };

  return (
    <div className="flex flex-col gap-4">
      <p className="text-sm text-slate-600">{guidanceText(rows, columns)}</p>

      <div className="overflow-x-auto pb-1">
        <div className="flex flex-col gap-1.5" style={{ minWidth: labelWidth + (columnMinWidth + gap) * columns }}>
          <div className="grid items-end border border-transparent px-1" style={style}>
            <div className="sticky left-0 z-10 self-stretch bg-white" />
            {contacts.map((contact) => (
              <MergeColumnHead
                key={contact.id}
                contact={contact}
                sourceLabel={sourceLabels?.get(contact.id)}
                onTakeAll={() => takeAll(contact)}
              />
            ))}
          </div>

          {rows.map((row) => (
            <div
              key={row.field}
              role="radiogroup"
              aria-label={row.label}
              data-conflict={row.conflict || undefined}
              className={
                row.conflict
                  ? "grid items-stretch rounded-2xl border border-amber-200 bg-amber-50/70 p-1"
                  : "grid items-stretch rounded-2xl border border-transparent p-1"
              }
              style={style}
            >
              <div
                className={
                  "sticky left-0 z-10 flex items-center gap-1 rounded-xl px-2 text-xs font-medium text-slate-600 " +
                  (row.conflict ? "bg-amber-50" : "bg-white")
                }
              >
                {row.label}
                {row.conflict && (
                  <span title="Hier steht in beiden Einträgen etwas anderes" className="font-semibold text-amber-600">
                    ≠
                  </span>
                )}
              </div>
              {row.cells.map((cell) => (
                <MergeCell
                  key={cell.contactId}
                  row={row}
                  group={group}
                  value={cell.value}
                  selected={choices[row.field] === cell.contactId}
                  onSelect={() => choose(row, cell.contactId)}
                  columns={columns}
                  conflict={row.conflict}
                />
              ))}
            </div>
          ))}
        </div>
      </div>

      <MergeNotesChoice contacts={contacts} primaryId={primary.id} choice={notesChoice} onChoose={setNotesChoice} />
      <MergeGroupsNote contacts={contacts} />

      <div className="sticky -bottom-5 z-20 -mx-6 -mb-5 mt-2 flex items-center justify-end gap-2 border-t border-edge-soft bg-white px-6 py-3">
        {onCancel !== undefined && (
          <Button variant="secondary" onClick={onCancel}>
            <ArrowLeft size={16} aria-hidden="true" />
            {cancelLabel}
          </Button>
        )}
        <Button onClick={merge}>
          <Merge size={16} aria-hidden="true" />
          Zu einem Eintrag zusammenlegen
        </Button>
      </div>
    </div>
  );
}
