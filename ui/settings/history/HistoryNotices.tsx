import { AlertTriangle } from "lucide-react";
import { useHistoryStore } from "../../history";
import { CloseButton, LiveRegion } from "../../shell/kit";
import { skippedLinesNote, writeErrorNotice } from "./historyTexts";

/** The log's write failure, until dismissed and read out at once, and its
 * unreadable lines, read out once the screen reader has finished what it
 * was saying: they are known only once the log has been read, after the
 * page came. Each brings its own space above it. */
export function HistoryNotices() {
  const error = useHistoryStore((state) => state.error);
  const skipped = useHistoryStore((state) => state.skipped);
  const dismissError = useHistoryStore((state) => state.dismissError);
  return (
    <>
      <LiveRegion kind="alert">
        {error !== null && (
          <div className="mt-5 flex items-start gap-3 rounded-xl border border-rose-200 bg-rose-50 px-4 py-3 text-sm text-rose-800">
            <AlertTriangle size={16} aria-hidden="true" className="mt-0.5 shrink-0" />
            <p className="min-w-0 flex-1">{writeErrorNotice(error)}</p>
            <CloseButton label="Hinweis schließen" onClick={dismissError} iconSize={14} className="h-6 w-6 rounded-md hover:bg-rose-900/10" />
          </div>
        )}
      </LiveRegion>
      <LiveRegion kind="status">
        {skipped > 0 && (
          <div className="mt-5 flex items-start gap-3 rounded-xl border border-amber-200 bg-amber-50 px-4 py-3 text-sm text-amber-900">
            <AlertTriangle size={16} aria-hidden="true" className="mt-0.5 shrink-0" />
            <p className="min-w-0 flex-1">{skippedLinesNote(skipped)}</p>
          </div>
        )}
      </LiveRegion>
    </>
  );
}
