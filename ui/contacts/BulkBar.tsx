import { Archive, ArchiveRestore, FolderMinus, FolderPlus, Trash2, X } from "lucide-react";
import { Button } from "../shell/kit";

export interface BulkBarProps {
  count: number;
  /** Every selected contact is archived. */
  allArchived: boolean;
  /** Some group lists a selected contact. */
  anyInGroup: boolean;
  onAddToGroups: () => void;
  onRemoveFromGroups: () => void;
  onArchive: () => void;
  onDelete: () => void;
  onClear: () => void;
}

export function BulkBar(props: BulkBarProps) {
  return (
    <div className="sticky top-[5.5rem] z-[5] flex items-center justify-between gap-3 rounded-2xl border border-brand-edge bg-white px-4 py-2.5 shadow-lift">
      <span className="text-sm font-semibold text-slate-900">{props.count} ausgewählt</span>
      <div className="flex flex-wrap items-center gap-2">
        <Button size="sm" variant="secondary" onClick={props.onAddToGroups}>
          <FolderPlus size={14} aria-hidden="true" />
          Zu Gruppe
        </Button>
        <Button
          size="sm"
          variant="secondary"
          onClick={props.onRemoveFromGroups}
          disabled={!props.anyInGroup}
          title={props.anyInGroup ? undefined : "Keiner der ausgewählten Kontakte ist in einer Gruppe"}
        >
          <FolderMinus size={14} aria-hidden="true" />
          Aus Gruppe
        </Button>
        <Button size="sm" variant="secondary" onClick={props.onArchive}>
          {props.allArchived ? <ArchiveRestore size={14} aria-hidden="true" /> : <Archive size={14} aria-hidden="true" />}
          {props.allArchived ? "Wiederherstellen" : "Archivieren"}
        </Button>
        <Button size="sm" variant="danger" onClick={props.onDelete}>
          <Trash2 size={14} aria-hidden="true" />
          Löschen
        </Button>
        <Button size="sm" variant="ghost" onClick={props.onClear}>
          <X size={14} aria-hidden="true" />
          Auswahl aufheben
        </Button>
      </div>
    </div>
  );
}
