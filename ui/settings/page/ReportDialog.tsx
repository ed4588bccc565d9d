import { useId, useRef } from "react";
import { Copy } from "lucide-react";
import { Button, Modal } from "../../shell/kit";
import type { ActionReport } from "../../shell";

export interface ReportDialogProps {
  report: ActionReport | null;
  onClose: () => void;
}

/** Shows one report: its lines, the reading notes and an optional extra
 * action that leaves the dialog open. An import during the guided tour
 * reports here, so it stands above the tour. The dialog is described by
 * its text and first focused on "OK", so that a screen reader reads the
 * report out with its title. */
export function ReportDialog({ report, onClose }: ReportDialogProps) {
  const textId = useId();
  const confirm = useRef<HTMLButtonElement>(null);
  return (
    <Modal
      aboveTour
      open={report !== null}
      onClose={onClose}
      title={report?.title}
      describedBy={textId}
      initialFocus={confirm}
      footer={
        <>
          {report?.action !== undefined && (
            <Button variant="secondary" onClick={report.action.run}>
              <Copy size={16} aria-hidden="true" />
              {report.action.label}
            </Button>
          )}
          <Button ref={confirm} variant="primary" onClick={onClose}>
            OK
          </Button>
        </>
      }
    >
      {report !== null && (
        <div id={textId} className="flex flex-col gap-2 text-sm text-slate-700">
          {report.lines.map((line, index) => (
            <p key={index}>{line}</p>
          ))}
          {report.problems.length > 0 && (
            <div className="mt-2 rounded-xl border border-amber-200 bg-amber-50 px-4 py-3 text-amber-900">
              <p className="font-semibold">Hinweise beim Lesen der Datei:</p>
              <ul className="mt-1 list-disc pl-5">
                {report.problems.map((problem, index) => (
                  <li key={index}>{problem}</li>
                ))}
              </ul>
            </div>
          )}
        </div>
      )}
    </Modal>
  );
}
