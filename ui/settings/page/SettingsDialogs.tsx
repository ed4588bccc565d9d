import { ImportConflictQueue } from "../../import-export";
import { ReportDialog } from "./ReportDialog";
import { useSettingsDialogs } from "./settingsDialogsStore";
import { useTourActive } from "./tourLink";

/** The settings page's report dialog and the import's conflict queue, which
 * the app keeps mounted beside its pages. The queue opens once no report is
 * on screen and no hold for the tour is on; that hold ends with the report's
 * action or with the tour, wherever the user is by then. */
export function SettingsDialogs() {
  const report = useSettingsDialogs((state) => state.report);
  const queue = useSettingsDialogs((state) => state.queue);
  const tourHold = useSettingsDialogs((state) => state.tourHold);
  const { closeReport, queueFinished, queueAborted } = useSettingsDialogs.getState();
  const tourActive = useTourActive();

  return (
    <>
      <ReportDialog report={report} onClose={closeReport} />
      <ImportConflictQueue
        queue={queue}
        paused={report !== null || (tourHold && tourActive)}
        onFinished={queueFinished}
        onAborted={queueAborted}
      />
    </>
  );
}
