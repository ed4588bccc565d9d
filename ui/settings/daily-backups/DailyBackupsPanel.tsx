import { CalendarClock, History } from "lucide-react";
import { Button } from "../../shell/kit";
import { shownBackups } from "./backupDays";
import { dailyTierDays, type BackupListItem } from "../../store";
import { olderBackupsText } from "./backupTexts";
import { DailyBackupRow } from "./DailyBackupRow";
import { RestoreBackupDialog } from "./RestoreBackupDialog";
import { useDailyBackups, type DailyBackupsState } from "./useDailyBackups";

function BackupRows({ state, backups }: { state: DailyBackupsState; backups: BackupListItem[] }) {
  if (backups.length === 0) {
    return <p className="text-sm text-slate-500">Noch keine Sicherung — die erste entsteht beim nächsten Start.</p>;
  }
  const { rows, hidden } = shownBackups(backups, state.unfolded, dailyTierDays);
  return (
    <>
      <ul className="divide-y divide-edge-soft">
        {rows.map((item) => (
          <DailyBackupRow
            key={item.file}
            info={item}
            shown={state.previews.get(item.file)}
            busy={state.reading === item.file}
            onPeek={() => state.togglePreview(item)}
            onRestore={() => state.askRestore(item)}
          />
        ))}
      </ul>
      {hidden > 0 && (
        <Button variant="ghost" size="sm" className="mt-2" onClick={state.unfold}>
          <History className="h-3.5 w-3.5" aria-hidden="true" />
          {olderBackupsText(hidden)}
        </Button>
      )}
    </>
  );
}

/** The settings card that lists the daily backups, previews one against the
 * current data and brings one back. */
export function DailyBackupsPanel() {
  const state = useDailyBackups();
  return (
    <section aria-labelledby="daily-backups-title" className="rounded-2xl border border-edge bg-white p-6 shadow-soft">
      <header className="flex items-start gap-3">
        <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl bg-amber-50 text-amber-600 ring-1 ring-amber-100">
          <CalendarClock className="h-5 w-5" aria-hidden="true" />
        </span>
        <div>
          <h2 id="daily-backups-title" className="font-display text-base font-semibold tracking-tight text-slate-900">
            Tägliche Sicherungen
          </h2>
          <p className="text-sm text-slate-500">
            Jeder Tag der letzten zwei Wochen, davor in größeren Abständen — ansehen und zurückholen.
          </p>
        </div>
      </header>
      {state.restored !== null && (
        <p role="status" className="mt-4 rounded-xl border border-teal-200 bg-teal-50 px-3 py-2 text-sm text-teal-800">
          {state.restored}
        </p>
      )}
      <div className="mt-4">
        {state.backups === null ? (
          <p className="text-sm text-slate-500">Sicherungen werden gesucht…</p>
        ) : (
          <BackupRows state={state} backups={state.backups} />
        )}
      </div>
      <RestoreBackupDialog pending={state.pending} onCancel={state.cancelRestore} onConfirm={state.confirmRestore} />
    </section>
  );
}
