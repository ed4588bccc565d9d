import { useMemo } from "react";
import { Compass, Sparkles, Trash2 } from "lucide-react";
import { addDemoData, countDemoData, hasDemoData, removeDemoData } from "../../onboarding";
import { Button } from "../../shell/kit";
import { useDataStore } from "../../store";
import { demoLoadedReport, demoRemovedLabel, demoRemovedReport } from "./settingsReports";
import { startTourFromSettings } from "./tourLink";
import type { ActionReport } from "../../shell";

export interface FirstStepsCardProps {
  onReport: (report: ActionReport) => void;
}

/** "Erste Schritte": the tour once more, and the sample data in or out. */
export function FirstStepsCard({ onReport }: FirstStepsCardProps) {
  // Looked for once per database, not at every change of the store: the
  // look goes through every contact.
  const db = useDataStore((state) => state.db);
  const demoShown = useMemo(() => hasDemoData(db), [db]);
  const replaceAll = useDataStore((state) => state.replaceAll);

  const removeDemo = (): void => {
    const { db } = useDataStore.getState();
    const counts = countDemoData(db);
    void replaceAll(removeDemoData(db), demoRemovedLabel);
    onReport(demoRemovedReport(counts));
  };

  const loadDemo = (): void => {
    // No label: recorded as "Daten ersetzt", with nothing to undo.
    void replaceAll(addDemoData(useDataStore.getState().db));
    onReport(demoLoadedReport);
  };

  return (
    <section className="rounded-2xl border border-indigo-100 bg-gradient-to-br from-indigo-50 via-white to-violet-50 p-5 shadow-soft">
      <header className="flex items-start gap-3">
        <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl bg-gradient-to-br from-indigo-600 to-violet-600 text-white shadow-glow">
          <Compass size={18} aria-hidden="true" />
        </span>
        <div>
          <h2 className="font-display text-base font-semibold tracking-[-0.01em] text-slate-900">Erste Schritte</h2>
          <p className="mt-0.5 text-sm text-slate-600">
            Der geführte Rundgang durch die App — jederzeit noch einmal, so oft du magst.
          </p>
        </div>
      </header>
      <div className="mt-4 flex flex-wrap gap-2">
        <Button variant="primary" onClick={() => startTourFromSettings()}>
          <Compass size={16} aria-hidden="true" />
          Rundgang starten
        </Button>
        {demoShown ? (
          <Button variant="secondary" onClick={removeDemo}>
            <Trash2 size={16} aria-hidden="true" />
            Beispieldaten löschen
          </Button>
        ) : (
          <Button variant="secondary" onClick={loadDemo}>
            <Sparkles size={16} aria-hidden="true" />
            Beispieldaten laden
          </Button>
        )}
      </div>
    </section>
  );
}
