import { Eye, TriangleAlert, Undo2 } from "lucide-react";
import { Button } from "../../shell/kit";
import { relativeDayLabel } from "./backupDays";
import type { BackupPeek } from "./backupPeek";
import type { BackupListItem } from "../../store";
import { backupDiffText, countsText, formatBackupDate, repairsText, tagsConvertedText } from "./backupTexts";

export interface DailyBackupRowProps {
  info: BackupListItem;
  /** The open preview: a peek, or the text of a failed read. */
  shown?: BackupPeek | string;
  /** This row's file is being read. */
  busy: boolean;
  onPeek: () => void;
  onRestore: () => void;
}

function PeekLines({ peek }: { peek: BackupPeek }) {
  return (
    <div className="mt-1 space-y-0.5 text-xs text-slate-500">
      <p>{countsText(peek)}</p>
      <p>{backupDiffText(peek)}</p>
      {peek.repairs !== null && <p className="text-amber-700">{repairsText(peek.repairs)}</p>}
      {peek.tagsConverted > 0 && <p className="text-amber-700">{tagsConvertedText(peek.tagsConverted)}</p>}
    </div>
  );
}

export function DailyBackupRow({ info, shown, busy, onPeek, onRestore }: DailyBackupRowProps) {
  const relative = relativeDayLabel(info.date);
  return (
    <li className="flex items-start justify-between gap-4 py-3">
      <div className="min-w-0">
        <p className="flex flex-wrap items-center gap-2 text-sm font-medium text-slate-900">
          {formatBackupDate(info.date)}
          {relative !== null && (
            <span className="rounded-full bg-slate-100 px-2 py-0.5 text-[11px] font-medium text-slate-500">{relative}</span>
          )}
        </p>
        {typeof shown === "string" ? (
          <p role="alert" className="mt-1 flex items-start gap-1.5 text-xs text-rose-600">
            <TriangleAlert className="mt-px h-3.5 w-3.5 shrink-0" aria-hidden="true" />
            {shown}
          </p>
        ) : (
          shown !== undefined && <PeekLines peek={shown} />
        )}
      </div>
      <div className="flex shrink-0 items-center gap-1.5">
        <Button variant="ghost" size="sm" disabled={busy} onClick={onPeek}>
          <Eye className="h-3.5 w-3.5" aria-hidden="true" />
          {shown === undefined ? "Ansehen" : "Zuklappen"}
        </Button>
        <Button variant="secondary" size="sm" disabled={busy} onClick={onRestore}>
          <Undo2 className="h-3.5 w-3.5" aria-hidden="true" />
          Zurückholen
        </Button>
      </div>
    </li>
  );
}
