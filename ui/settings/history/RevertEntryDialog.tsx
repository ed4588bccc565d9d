import { entrySummary, type HistoryEntry, type RevertResult } from "../../history";
import { ConfirmDialog } from "../../shell/kit";
import { formatTime } from "./historyFormat";
import { supersededText, unreadableStatesText } from "./historyTexts";

export interface RevertChoice {
  entry: HistoryEntry;
  /** computed once, when the entry was chosen */
  preview: RevertResult;
}

export interface RevertEntryDialogProps {
  choice: RevertChoice | null;
  onCancel: () => void;
  onConfirm: () => void;
}

/** The question before one entry is taken back. */
export function RevertEntryDialog({ choice, onCancel, onConfirm }: RevertEntryDialogProps) {
  return (
    <ConfirmDialog
      open={choice !== null}
      title="Diese Änderung zurücknehmen?"
      confirmLabel="Zurücknehmen"
      alert
      onCancel={onCancel}
      onConfirm={onConfirm}
    >
      {choice !== null && (
        <div className="space-y-3 text-sm text-slate-700">
          <p>
            <strong className="font-semibold text-slate-900">{choice.entry.label}</strong> — {entrySummary(choice.entry)}.
          </p>
          <p>
            Die betroffenen Einträge gehen auf ihren Stand von {formatTime(choice.entry.at)} Uhr zurück. Alles andere bleibt.
          </p>
          {choice.preview.superseded.length > 0 && (
            <div role="note" className="rounded-xl border border-amber-200 bg-amber-50 px-4 py-3 text-amber-900">
              <p className="font-semibold">Achtung</p>
              <p className="mt-0.5">{supersededText(choice.preview.superseded)}</p>
            </div>
          )}
          {choice.preview.unreadable > 0 && (
            <p role="note" className="rounded-xl border border-amber-200 bg-amber-50 px-4 py-3 text-amber-900">
              {unreadableStatesText(choice.preview.unreadable)}
            </p>
          )}
          <p className="text-xs text-slate-500">Auch das Zurücknehmen steht danach im Verlauf.</p>
        </div>
      )}
    </ConfirmDialog>
  );
}
