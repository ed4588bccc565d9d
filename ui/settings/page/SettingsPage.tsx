import { useState } from "react";
import { SheetSelectionDialog, useImportFlow } from "../../import-export";
import { emptyDatabase } from "../../model";
import { PageHeader } from "../../shell/kit";
import { useDataStore } from "../../store";
import { BackupSection } from "../backup";
import { DailyBackupsPanel } from "../daily-backups";
import { DangerZoneCard } from "./DangerZoneCard";
import { DeleteAllDialog } from "./DeleteAllDialog";
import { FirstStepsCard } from "./FirstStepsCard";
import { ImportCard } from "./ImportCard";
import { useSettingsDialogs } from "./settingsDialogsStore";
import { deleteAllLabel } from "./settingsReports";
import { StatisticsCard } from "./StatisticsCard";
import { tourRunsNow } from "./tourLink";
import { useAppVersion } from "./useAppVersion";

/** The page for the data as a whole: tour and sample data, list import,
 * backups, statistics, deleting everything, and the version. Its reports and
 * the import's conflict queue show in `SettingsDialogs`. */
export function SettingsPage() {
  const replaceAll = useDataStore((state) => state.replaceAll);
  const version = useAppVersion();
  const { showReport, takeImportOutcome } = useSettingsDialogs.getState();
  const [deleteAsked, setDeleteAsked] = useState(false);

  const flow = useImportFlow({
    onReport: showReport,
    // The hold follows the tour as it stands at this import: a queue that
    // arrives after the tour has ended is never held back.
    onImported: (outcome) => takeImportOutcome(outcome, tourRunsNow()),
  });

  const deleteAll = (): void => {
    void replaceAll(emptyDatabase(), deleteAllLabel);
    setDeleteAsked(false);
  };

  return (
    <>
      <PageHeader title="Einstellungen" subtitle="Import, Export und Datenverwaltung" />
      <div className="mx-auto flex max-w-3xl flex-col gap-5 px-8 py-6">
        <FirstStepsCard onReport={showReport} />
        <ImportCard status={flow.status} onFiles={(files) => void flow.start(files)} />
        <BackupSection onReport={showReport} />
        <DailyBackupsPanel />
        <StatisticsCard />
        <DangerZoneCard onDeleteAll={() => setDeleteAsked(true)} />
        {version !== null && <p className="pb-2 text-center text-xs text-slate-400">Pellavo – Version {version}</p>}
      </div>
      <SheetSelectionDialog
        selection={flow.selection}
        onChange={flow.setSelected}
        onConfirm={() => void flow.confirmSelection()}
        onCancel={() => void flow.cancelSelection()}
      />
      <DeleteAllDialog open={deleteAsked} onConfirm={deleteAll} onClose={() => setDeleteAsked(false)} />
    </>
  );
}
