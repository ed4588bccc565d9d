import { Button, Modal } from "../../shell/kit";

export interface DeleteAllDialogProps {
  open: boolean;
  onConfirm: () => void;
  onClose: () => void;
}

export function DeleteAllDialog({ open, onConfirm, onClose }: DeleteAllDialogProps) {
  return (
    <Modal
      open={open}
      onClose={onClose}
      size="sm"
      title="Wirklich alles löschen?"
      footer={
        <>
          <Button variant="secondary" onClick={onClose}>
            Abbrechen
          </Button>
          <Button variant="danger" onClick={onConfirm}>
            Alles löschen
          </Button>
        </>
      }
    >
      <p className="text-sm text-slate-600">
        Alle Kontakte, Gruppen und Events werden gelöscht. Die täglichen Sicherungen bleiben erhalten.
      </p>
    </Modal>
  );
}
