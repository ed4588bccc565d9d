import { memo } from "react";
import { ChevronDown, ChevronRight, Undo2 } from "lucide-react";
import { canRevert, entrySummary, type HistoryEntry } from "../../history";
import { Button, focusKeyAttribute } from "../../shell/kit";
import { HistoryEntryDetails } from "./HistoryEntryDetails";
import { formatTime } from "./historyFormat";

export interface HistoryEntryRowProps {
  entry: HistoryEntry;
  expanded: boolean;
  onToggle: (entryId: string) => void;
  onChoose: (entry: HistoryEntry) => void;
}

/** One entry of the list. Memoised: a long history re-renders only the rows
 * whose entry or flag changed. */
export const HistoryEntryRow = memo(function HistoryEntryRow({ entry, expanded, onToggle, onChoose }: HistoryEntryRowProps) {
  const revertable = canRevert(entry);
  const Chevron = expanded ? ChevronDown : ChevronRight;
  return (
    <li className="flex items-start gap-4 px-5 py-3.5 [contain-intrinsic-size:auto_4rem] [content-visibility:auto]">
      <time dateTime={entry.at} className="w-11 shrink-0 pt-0.5 text-xs tabular-nums text-slate-400">
        {formatTime(entry.at)}
      </time>
      <div className="min-w-0 flex-1">
        <p className="break-words text-sm font-medium text-slate-900">{entry.label}</p>
        <button
          type="button"
          aria-expanded={expanded}
          onClick={() => onToggle(entry.id)}
          className="mt-0.5 inline-flex items-center gap-1 rounded text-left text-xs text-slate-500 transition-colors duration-200 ease-brand hover:text-slate-800"
        >
          <Chevron size={14} aria-hidden="true" className="shrink-0" />
          {entrySummary(entry)}
        </button>
        {expanded && <HistoryEntryDetails entry={entry} />}
      </div>
      <Button
        variant="secondary"
        size="sm"
        disabled={!revertable}
        title={revertable ? "Diese Änderung zurücknehmen" : "Diese Änderung war zu groß, um sie einzeln zurückzunehmen"}
        onClick={() => onChoose(entry)}
        // The day's list is rendered anew when an entry joins it: the
        // button under the same entry takes the focus back.
        {...{ [focusKeyAttribute]: `revert:${entry.id}` }}
        className="shrink-0"
      >
        <Undo2 size={14} aria-hidden="true" />
        Rückgängig
      </Button>
    </li>
  );
});
