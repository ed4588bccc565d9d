import { AlertTriangle, ShieldCheck } from "lucide-react";
import { useHistoryStore } from "../history";
import { useDataStore, useStartBackup } from "../store";
import { CloseButton, LiveRegion } from "./kit";

const stripClasses = "flex items-center gap-3 border-b px-8 py-2.5 text-sm";

/** The notices of the start (recovery, repairs), until the user closes them;
 * screen readers read them out once they have finished speaking. */
export function NoticeBanner() {
  const notice = useDataStore((state) => state.notice);
  const dismissNotice = useDataStore((state) => state.dismissNotice);
  return (
    <LiveRegion kind="status">
      {notice && (
        <div className={`${stripClasses} border-amber-200 bg-amber-50 text-amber-900`}>
          <ShieldCheck size={16} aria-hidden="true" className="shrink-0" />
          <p className="min-w-0 flex-1">{notice}</p>
          <CloseButton
            label="Hinweis schließen"
            onClick={dismissNotice}
            iconSize={14}
            className="h-6 w-6 rounded-md hover:bg-amber-900/10"
          />
        </div>
      )}
    </LiveRegion>
  );
}

/** Shown while saving fails, and read out at once; it goes by itself once a
 * save succeeds. The history and the day's backup, when a full disk kept
 * them from being written, are named too, until they are written after a
 * save that succeeds. */
export function SaveErrorBanner() {
  const saveError = useDataStore((state) => state.saveError);
  const historyError = useHistoryStore((state) => state.unwritten?.error ?? null);
  const backupError = useStartBackup((state) => state.failed);
  const lines: [string, string | null][] = [
    [
      "save",
      saveError &&
        `Änderungen konnten nicht gespeichert werden (${saveError}). Es wird automatisch erneut versucht — bitte die App nicht schließen, ohne vorher ein Backup zu exportieren.`,
    ],
    [
      "history",
      historyError &&
        `Der Verlauf konnte nicht mitgeschrieben werden (${historyError}). Die fehlenden Einträge werden nachgetragen, sobald wieder gespeichert werden kann.`,
    ],
    [
      "backup",
      backupError &&
        `Die heutige Tagessicherung konnte nicht angelegt werden (${backupError}). Sie wird nachgeholt, sobald wieder gespeichert werden kann.`,
    ],
  ];
  return (
    <LiveRegion kind="alert">
      {lines.map(
        ([key, line]) =>
          line && (
            <div key={key} className={`${stripClasses} border-rose-200 bg-rose-50 text-rose-900`}>
              <AlertTriangle size={16} aria-hidden="true" className="shrink-0" />
              <p className="min-w-0 flex-1">{line}</p>
            </div>
          ),
      )}
    </LiveRegion>
  );
}
