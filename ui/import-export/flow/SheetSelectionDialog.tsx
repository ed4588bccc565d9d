import { Check, Upload } from "lucide-react";
import type { SheetOption } from "../background";
import { ConfirmDialog, joinClasses } from "../../shell/kit";
import { confirmSheetsLabel, isFirstOfFile, sheetCountLine } from "./sheetChoiceTexts";
import type { SheetSelection } from "./useImportFlow";

export interface SheetSelectionDialogProps {
  selection: SheetSelection | null;
  onChange: (selected: ReadonlySet<string>) => void;
  onConfirm: () => void;
  onCancel: () => void;
}

function toggled(selected: ReadonlySet<string>, key: string): Set<string> {
  const next = new Set(selected);
  if (next.has(key)) next.delete(key);
  else next.add(key);
  return next;
}

function SheetChoiceCard({ choice, selected, onToggle }: { choice: SheetOption; selected: boolean; onToggle: () => void }) {
  return (
    <label
      className={joinClasses(
        "flex cursor-pointer items-start gap-3 rounded-xl border px-4 py-3 transition-colors duration-200 ease-brand",
        selected ? "border-indigo-300 bg-indigo-50/70" : "border-edge bg-white hover:border-indigo-200",
      )}
    >
      <input type="checkbox" className="peer sr-only" checked={selected} onChange={onToggle} />
      <span
        aria-hidden="true"
        className={joinClasses(
          "mt-0.5 flex h-5 w-5 shrink-0 items-center justify-center rounded-md border-2 peer-focus-visible:ring-2 peer-focus-visible:ring-indigo-600 peer-focus-visible:ring-offset-2",
          selected ? "border-indigo-600 bg-indigo-600 text-white" : "border-slate-300 bg-white",
        )}
      >
        {selected && <Check size={14} strokeWidth={3} />}
      </span>
      <span className="min-w-0 flex-1">
        <span className="block text-sm font-semibold text-slate-900">{choice.sheetName}</span>
        <span className="block text-xs text-slate-500">{sheetCountLine(choice)}</span>
        {choice.examples.length > 0 && (
          <span className="block truncate text-xs text-slate-500">z. B. {choice.examples.join(", ")}</span>
        )}
        {selected && choice.groupName !== undefined && choice.contactCount > 0 && (
          <span className="mt-1 block text-xs font-medium text-indigo-600">Kommt in die Gruppe „{choice.groupName}“</span>
        )}
      </span>
    </label>
  );
}

/** "Welche Reiter sollen mit?": the sheets of the workbooks in an import,
 * each to be taken or left. */
export function SheetSelectionDialog({ selection, onChange, onConfirm, onCancel }: SheetSelectionDialogProps) {
  const choices = selection?.summary.options ?? [];
  const selected = selection?.selected ?? new Set<string>();
  const everySelected = choices.every((choice) => selected.has(choice.key));
  const severalFiles = (selection?.summary.fileCount ?? 0) > 1;

  return (
    <ConfirmDialog
      aboveTour
      open={selection !== null}
      title="Welche Reiter sollen mit?"
      confirmLabel={
        <>
          <Upload size={16} aria-hidden="true" />
          {confirmSheetsLabel(selected.size)}
        </>
      }
      confirmDisabled={selected.size === 0}
      size="lg"
      onCancel={onCancel}
      onConfirm={onConfirm}
    >
      <p className="text-sm text-slate-600">
        In der Datei steckt mehr als eine Tabelle — in Excel sind das die Reiter unten am Rand.
        <br />
        Klick an, was in deine Kontakte soll. Alles andere bleibt unberührt.
      </p>
      <div className="mt-4 flex items-center justify-between text-sm">
        <span className="text-slate-600">
          {selected.size} von {choices.length} ausgewählt
        </span>
        <button
          type="button"
          className="font-semibold text-indigo-600 hover:text-indigo-700 hover:underline"
          onClick={() => onChange(everySelected ? new Set() : new Set(choices.map((choice) => choice.key)))}
        >
          {everySelected ? "Alle abwählen" : "Alle auswählen"}
        </button>
      </div>
      <ul className="mt-3 flex flex-col gap-2">
        {choices.map((choice, index) => (
          <li key={choice.key}>
            {severalFiles && isFirstOfFile(choices, index) && (
              <h3 className="mb-1.5 mt-2 text-xs font-semibold text-slate-500">aus „{choice.fileName}“</h3>
            )}
            <SheetChoiceCard
              choice={choice}
              selected={selected.has(choice.key)}
              onToggle={() => onChange(toggled(selected, choice.key))}
            />
          </li>
        ))}
      </ul>
    </ConfirmDialog>
  );
}
