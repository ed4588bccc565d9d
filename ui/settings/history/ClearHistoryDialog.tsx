import { ConfirmDialog } from "../../shell/kit";

export interface ClearHistoryDialogProps {
  open: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}

export function ClearHistoryDialog({ open, onCancel, onConfirm }: ClearHistoryDialogProps) {
  return (
    <ConfirmDialog
      open={open}
      title="Verlauf löschen?"
      confirmLabel="Verlauf löschen"
      tone="danger"
      onCancel={onCancel}
      onConfirm={onConfirm}
    >
      <p className="text-sm text-slate-700">
        Kontakte, Gruppen und Events bleiben — nur zurücknehmen lässt sich danach nichts mehr. Die täglichen Sicherungen bleiben
        ebenfalls.
      </p>
    </ConfirmDialog>
  );
}
