import type { ReactNode } from "react";
import { Button } from "./Button";
import { Modal, type ModalSize } from "./Modal";

export type ConfirmTone = "primary" | "danger";

export interface ConfirmDialogProps {
  open: boolean;
  title: ReactNode;
  confirmLabel: ReactNode;
  tone?: ConfirmTone;
  onCancel: () => void;
  onConfirm: () => void;
  /** the confirm button only; "Abbrechen" always works */
  confirmDisabled?: boolean;
  size?: ModalSize;
  /** As the modal's `aboveTour`. */
  aboveTour?: boolean;
  children?: ReactNode;
}

/** A question with "Abbrechen" and one button that goes ahead. */
export function ConfirmDialog({
  open,
  title,
  confirmLabel,
  tone = "primary",
  onCancel,
  onConfirm,
  confirmDisabled = false,
  size = "sm",
  aboveTour = false,
  children,
}: ConfirmDialogProps) {
  return (
    <Modal
      open={open}
      aboveTour={aboveTour}
      onClose={onCancel}
      size={size}
      title={title}
      footer={
        <>
          <Button variant="secondary" onClick={onCancel}>
            Abbrechen
          </Button>
          <Button variant={tone} disabled={confirmDisabled} onClick={onConfirm}>
            {confirmLabel}
          </Button>
        </>
      }
    >
      {children}
    </Modal>
  );
}
