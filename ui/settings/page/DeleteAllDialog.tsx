import { ConfirmDialog } from "../../shell/kit";

export interface DeleteAllDialogProps {
  open: boolean;
  onConfirm: () => void;
  onClose: () => void;
}

export function DeleteAllDialog({ open, onConfirm, onClose }: DeleteAllDialogProps) {
  return (
    <ConfirmDialog
      open={open}
      title="Wirklich alles löschen?"
      confirmLabel="Alles löschen"
      tone="danger"
      onCancel={onClose}
      onConfirm={onConfirm}
    >
      <p className="text-sm text-slate-600">
        Alle Kontakte, Gruppen und Events werden gelöscht. Die täglichen Sicherungen bleiben erhalten.
      </p>
    </ConfirmDialog>
  );
}
