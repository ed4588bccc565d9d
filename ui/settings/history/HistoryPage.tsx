import { useCallback, useMemo, useState } from "react";
import { History } from "lucide-react";
import { canRevert, revertEntry, useHistoryStore, type HistoryEntry } from "../../history";
import { messageOf } from "../../shell";
import { useDataStore } from "../../store";
import { EmptyState, LiveRegion, PageHeader } from "../../shell/kit";
import { ClearHistoryDialog } from "./ClearHistoryDialog";
import { HistoryDaySection } from "./HistoryDaySection";
import { HistoryFooter } from "./HistoryFooter";
import { HistoryNotices } from "./HistoryNotices";
import { RevertEntryDialog, type RevertChoice } from "./RevertEntryDialog";
import { groupByDay } from "./historyDays";
import { useRevealedCount } from "./useRevealedCount";
import { RevertNotice } from "./RevertNotice";
import { nothingRevertedText, revertFailedText, revertLabel } from "./historyTexts";

export function HistoryPage() {
  const entries = useHistoryStore((state) => state.entries);
  const bytes = useHistoryStore((state) => state.bytes);
  const ready = useHistoryStore((state) => state.ready);
  const clearHistory = useHistoryStore((state) => state.clear);
  const replaceAll = useDataStore((state) => state.replaceAll);

  const [expanded, setExpanded] = useState<ReadonlyMap<string, boolean>>(() => new Map());
  const [choice, setChoice] = useState<RevertChoice | null>(null);
  const [clearOpen, setClearOpen] = useState(false);
  const [notice, setNotice] = useState<string | null>(null);

  const { count: revealed, setSentinel } = useRevealedCount(entries.length);
  const days = useMemo(() => groupByDay(revealed < entries.length ? entries.slice(0, revealed) : entries), [entries, revealed]);

  const toggle = useCallback((entryId: string) => {
    setExpanded((flags) => new Map(flags).set(entryId, flags.get(entryId) !== true));
  }, []);

  const choose = useCallback((entry: HistoryEntry) => {
    if (!canRevert(entry)) return;
    try {
      setChoice({ entry, preview: revertEntry(useDataStore.getState().db, entry) });
      setNotice(null);
    } catch (error) {
      setNotice(revertFailedText(messageOf(error)));
    }
  }, []);

  const confirmRevert = () => {
    if (choice === null) return;
    setChoice(null);
    try {
      // The preview may be stale by now; the revert starts from today's data.
      const current = useDataStore.getState().db;
      const result = revertEntry(current, choice.entry);
      if (result.db === current) {
        setNotice(nothingRevertedText(result.unreadable === result.affected));
        return;
      }
      void replaceAll(result.db, revertLabel(choice.entry.label));
    } catch (error) {
      setNotice(revertFailedText(messageOf(error)));
    }
  };

  const confirmClear = () => {
    void clearHistory();
    setClearOpen(false);
  };

  return (
    <div>
      <PageHeader title="Verlauf" subtitle="Jede Änderung — und der Weg zurück" />

      <div className="mx-auto flex max-w-3xl flex-col gap-5 px-8 py-6">
        {/* The notices' live regions are in the page before any notice, so
            that screen readers hear one when it comes; the notices bring
            their own space above them. */}
        <div>
          <div className="rounded-2xl border border-indigo-100 bg-gradient-to-br from-indigo-50 via-white to-violet-50 px-5 py-4 text-sm text-indigo-900 shadow-soft">
            Jede Änderung lässt sich einzeln zurücknehmen — auch eine von letzter Woche, ohne alles zu verlieren, was danach kam.
          </div>
          <HistoryNotices />
          <LiveRegion kind="status">
            {notice !== null && <RevertNotice text={notice} onDismiss={() => setNotice(null)} />}
          </LiveRegion>
        </div>

        {!ready && <p className="text-sm text-slate-500">Verlauf wird gelesen…</p>}

        {ready && entries.length === 0 ? (
          <EmptyState
            icon={<History size={26} aria-hidden="true" />}
            title="Noch keine Änderungen"
            description="Sobald du etwas anlegst oder bearbeitest, steht es hier — mit einem Knopf zum Zurücknehmen."
          />
        ) : (
          days.map((day) => (
            <HistoryDaySection key={day.rowKeys[0]} day={day} expanded={expanded} onToggle={toggle} onChoose={choose} />
          ))
        )}
        {revealed < entries.length && <div ref={setSentinel} aria-hidden="true" className="h-px" />}

        {entries.length > 0 && <HistoryFooter count={entries.length} bytes={bytes} onClear={() => setClearOpen(true)} />}
      </div>

      <RevertEntryDialog choice={choice} onCancel={() => setChoice(null)} onConfirm={confirmRevert} />
      <ClearHistoryDialog open={clearOpen} onCancel={() => setClearOpen(false)} onConfirm={confirmClear} />
    </div>
  );
}
