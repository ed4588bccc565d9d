import { countPhrase } from "../model";
import { ConfirmDialog, Modal } from "../shell/kit";
import { GroupPicker } from "./GroupPicker";

const contactCount = (n: number) => countPhrase(n, "Kontakt", "Kontakte");

export function AddToGroupsDialog(props: {
  open: boolean;
  count: number;
  onClose: () => void;
  onConfirm: (groupIds: string[], newNames: string[]) => void;
}) {
  return (
    <Modal open={props.open} onClose={props.onClose} title={`${contactCount(props.count)} zu Gruppen hinzufügen`}>
      <GroupPicker allowNew onCancel={props.onClose} onConfirm={props.onConfirm} />
    </Modal>
  );
}

export function RemoveFromGroupsDialog(props: {
  open: boolean;
  count: number;
  /** Groups that list none of the selected contacts. */
  excludeIds: ReadonlySet<string>;
  onClose: () => void;
  onConfirm: (groupIds: string[]) => void;
}) {
  return (
    <Modal open={props.open} onClose={props.onClose} title={`${contactCount(props.count)} aus Gruppen entfernen`}>
      <GroupPicker
        excludeIds={props.excludeIds}
        confirmLabel="Entfernen"
        onCancel={props.onClose}
        onConfirm={(ids) => props.onConfirm(ids)}
      />
    </Modal>
  );
}

export function DeleteContactsDialog(props: { open: boolean; count: number; onClose: () => void; onConfirm: () => void }) {
  return (
    <ConfirmDialog
      open={props.open}
      title={`${contactCount(props.count)} löschen?`}
      confirmLabel="Löschen"
      tone="danger"
      onCancel={props.onClose}
      onConfirm={props.onConfirm}
    >
      <p className="text-sm text-slate-600">Die Kontakte werden aus allen Gruppen und Events entfernt.</p>
    </ConfirmDialog>
  );
}
