import { useId } from "react";
import { Download, RefreshCw } from "lucide-react";
import type { UpdateInfo } from "../../bridge/updater";
import { Button } from "../../shell/kit";
import type { UpdatePhase } from "./useUpdateOffer";

export interface UpdateCardProps {
  update: UpdateInfo;
  phase: Exclude<UpdatePhase, "idle">;
  progress: number;
  onInstall: () => void;
}

function DownloadBar({ progress }: { progress: number }) {
  return (
    <>
      <div
        role="progressbar"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={progress}
        className="h-1.5 overflow-hidden rounded-full bg-slate-200"
      >
        <div
          data-testid="update-progress-fill"
          className="h-full rounded-full bg-indigo-500 transition-[width] duration-300 ease-out"
          style={{ width: `${progress}%` }}
        />
      </div>
      <p className="mt-1.5 text-xs text-slate-500">Lädt… {progress > 0 ? `${progress} %` : ""}</p>
    </>
  );
}

function PhaseBody({ phase, progress, onInstall }: Omit<UpdateCardProps, "update">) {
  switch (phase) {
    case "available":
      return (
        <>
          <p className="text-xs text-slate-500">Wird geladen, danach startet die App neu. Deine Daten bleiben erhalten.</p>
          <Button size="sm" className="mt-3" onClick={onInstall}>
            <RefreshCw className="h-3.5 w-3.5" aria-hidden="true" />
            Jetzt aktualisieren
          </Button>
        </>
      );
    case "downloading":
      return <DownloadBar progress={progress} />;
    case "restarting":
      return <p className="text-xs text-slate-500">Starte neu…</p>;
    case "error":
      return <p className="text-xs text-rose-600">Update fehlgeschlagen — beim nächsten Start wird es erneut versucht.</p>;
  }
}

/** The card at the bottom right that offers the update and follows its
 * install. It has no close button: it stays until the restart. */
export function UpdateCard({ update, phase, progress, onInstall }: UpdateCardProps) {
  const titleId = useId();
  return (
    <section
      aria-labelledby={titleId}
      className="fixed bottom-5 right-5 z-50 w-80 rounded-2xl border border-edge bg-white p-4 shadow-xl"
    >
      <div className="flex items-start gap-3">
        <div className="flex h-9 w-9 shrink-0 items-center justify-center rounded-xl bg-indigo-50 text-indigo-600">
          <Download className="h-[18px] w-[18px]" aria-hidden="true" />
        </div>
        <div className="min-w-0 flex-1">
          <p id={titleId} className="mb-1 text-sm font-semibold text-slate-900">
            Update verfügbar: Version {update.version}
          </p>
          <PhaseBody phase={phase} progress={progress} onInstall={onInstall} />
        </div>
      </div>
    </section>
  );
}
