import { useId, useRef, type ReactNode } from "react";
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
  /** A question about a step that is hard to take back, whatever its tone:
   * an alert dialog first focused on "Abbrechen". Every "danger" question
   * is one. */
  alert?: boolean;
  children?: ReactNode;
}

/** A question with "Abbrechen" and one button that goes ahead, described by
 * its text. A question about a destructive step is an alert dialog, and its
 * first focus is on "Abbrechen", the safe answer. */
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
  alert = false,
  children,
}: ConfirmDialogProps) {
  const textId = useId();
  const cancel = useRef<HTMLButtonElement>(null);
  const destructive = alert || tone === "danger";
  return (
    <Modal
      open={open}
      aboveTour={aboveTour}
      onClose={onCancel}
      size={size}
      title={title}
      role={destructive ? "alertdialog" : "dialog"}
      describedBy={children != null ? textId : undefined}
      initialFocus={destructive ? cancel : undefined}
      footer={
        <>
          <Button ref={cancel} variant="secondary" onClick={onCancel}>
            Abbrechen
          </Button>
          <Button variant={tone} disabled={confirmDisabled} onClick={onConfirm}>
            {confirmLabel}
          </Button>
        </>
      }
    >
      {children != null && <div id={textId}>{children}</div>}
    </Modal>
  );
}
