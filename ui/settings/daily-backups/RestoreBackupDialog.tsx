import { ConfirmDialog } from "../../shell/kit";
import { addedSinceWarning, backupDiffText, countsText, formatBackupDate } from "./backupTexts";
import type { PendingRestore } from "./useDailyBackups";

export interface RestoreBackupDialogProps {
  pending: PendingRestore | null;
  onCancel: () => void;
  onConfirm: () => void;
}

export function RestoreBackupDialog({ pending, onCancel, onConfirm }: RestoreBackupDialogProps) {
  return (
    <ConfirmDialog
      open={pending !== null}
      title="Diesen Stand zurückholen?"
      confirmLabel="Zurückholen"
      onCancel={onCancel}
      onConfirm={onConfirm}
    >
      {pending !== null && (
        <div className="space-y-3 text-sm text-slate-600">
          <p>
            Die App ersetzt den jetzigen Stand durch den vom{" "}
            <strong className="font-semibold text-slate-900">{formatBackupDate(pending.item.date)}</strong> —{" "}
            {countsText(pending.peek)}.
          </p>
          <p>{backupDiffText(pending.peek)}</p>
          {pending.peek.addedSince > 0 && (
            <p className="rounded-xl border border-amber-200 bg-amber-50 px-3 py-2 text-amber-800">{addedSinceWarning}</p>
          )}
        </div>
      )}
    </ConfirmDialog>
  );
}
