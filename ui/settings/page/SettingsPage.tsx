import { useState } from "react";
import { ImportConflictQueue } from "../../import-export/review";
import type { ImportConflict } from "../../import-export/planner";
import { emptyDatabase } from "../../model";
import { PageHeader } from "../../shell/kit";
import { useDataStore } from "../../store";
import { BackupSection } from "../backup";
import { DailyBackupsPanel } from "../daily-backups";
import type { ActionReport } from "./actionReport";
import type { ImportOutcome } from "./commitImport";
import { DangerZoneCard } from "./DangerZoneCard";
import { DeleteAllDialog } from "./DeleteAllDialog";
import { FirstStepsCard } from "./FirstStepsCard";
import { ImportCard } from "./ImportCard";
import { ReportDialog } from "./ReportDialog";
import { deleteAllLabel, queueAbortedReport, queueFinishedReport, resolveConflictsLabel } from "./settingsReports";
import { SheetSelectionDialog } from "./SheetSelectionDialog";
import { StatisticsCard } from "./StatisticsCard";
import { tourRunsNow } from "./tourLink";
import { useAppVersion } from "./useAppVersion";
import { useImportFlow } from "./useImportFlow";

/** The page for the data as a whole: tour and sample data, list import,
 * backups, statistics, deleting everything, and the version. */
export function SettingsPage() {
  const replaceAll = useDataStore((state) => state.replaceAll);
  const version = useAppVersion();
  const [report, setReport] = useState<ActionReport | null>(null);
  const [deleteAsked, setDeleteAsked] = useState(false);
  const [queue, setQueue] = useState<ImportConflict[] | null>(null);
  const [tourHold, setTourHold] = useState(false);

  const onImported = ({ report: imported, pending }: ImportOutcome): void => {
    if (pending.length === 0) {
      setReport(imported);
      return;
    }
    setQueue(pending);
    // The hold follows the tour as it stands at this import: a queue that
    // arrives after the tour has ended is never held back.
    const holdForTour = tourRunsNow();
    setTourHold(holdForTour);
    setReport(
      holdForTour
        ? { ...imported, action: { label: resolveConflictsLabel(pending.length), run: () => setTourHold(false) } }
        : imported,
    );
  };

  const flow = useImportFlow({ onReport: setReport, onImported });

  const deleteAll = (): void => {
    replaceAll(emptyDatabase(), deleteAllLabel);
    setDeleteAsked(false);
  };

  return (
    <>
      <PageHeader title="Einstellungen" subtitle="Import, Export und Datenverwaltung" />
      <div className="mx-auto flex max-w-3xl flex-col gap-5 px-8 py-6">
        <FirstStepsCard onReport={setReport} />
        <ImportCard busy={flow.busy} onFiles={(files) => void flow.start(files)} />
        <BackupSection onReport={setReport} />
        <DailyBackupsPanel />
        <StatisticsCard />
        <DangerZoneCard onDeleteAll={() => setDeleteAsked(true)} />
        {version !== null && <p className="pb-2 text-center text-xs text-slate-400">Pellavo – Version {version}</p>}
      </div>
      <SheetSelectionDialog
        selection={flow.selection}
        onChange={flow.setSelected}
        onConfirm={flow.confirmSelection}
        onCancel={flow.cancelSelection}
      />
      <ReportDialog report={report} onClose={() => setReport(null)} />
      <DeleteAllDialog open={deleteAsked} onConfirm={deleteAll} onClose={() => setDeleteAsked(false)} />
      <ImportConflictQueue
        queue={queue}
        paused={report !== null || tourHold}
        onFinished={() => {
          setQueue(null);
          setReport(queueFinishedReport);
        }}
        onAborted={(remaining: number) => {
          setQueue(null);
          setReport(queueAbortedReport(remaining));
        }}
      />
    </>
  );
}
