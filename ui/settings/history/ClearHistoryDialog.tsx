import { Button, Modal } from "../../shell/kit";

export interface ClearHistoryDialogProps {
  open: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}

export function ClearHistoryDialog({ open, onCancel, onConfirm }: ClearHistoryDialogProps) {
  return (
    <Modal
      open={open}
      onClose={onCancel}
      size="sm"
      title="Verlauf löschen?"
      footer={
        <>
          <Button variant="secondary" onClick={onCancel}>
            Abbrechen
          </Button>
          <Button variant="danger" onClick={onConfirm}>
            Verlauf löschen
          </Button>
        </>
      }
    >
      <p className="text-sm text-slate-700">
        Kontakte, Gruppen und Events bleiben — nur zurücknehmen lässt sich danach nichts mehr. Die täglichen Sicherungen bleiben
        ebenfalls.
      </p>
    </Modal>
  );
}
