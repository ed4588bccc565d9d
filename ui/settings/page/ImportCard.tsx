import { useRef, type ChangeEvent } from "react";
import { FileText, Upload } from "lucide-react";
import { FileDropZone, type ImportFile, type ImportStatus } from "../../import-export";
import { Button, Card } from "../../shell/kit";
import { SettingsCardHeader } from "../SettingsCardHeader";

export const importFileAccept =
  ".csv,text/csv,.xlsx,.xls,application/vnd.openxmlformats-officedocument.spreadsheetml.sheet,application/vnd.ms-excel";

export interface ImportCardProps {
  /** The running import, or null. */
  status: ImportStatus | null;
  onFiles: (files: ImportFile[]) => void;
}

const rowCount = new Intl.NumberFormat("de-DE");

/** What the card says while an import runs. */
export function importStatusText(status: ImportStatus): string {
  if (status.step === "planning") return "Kontakte werden abgeglichen …";
  if (status.rows === 0) return "Liste wird gelesen …";
  return `Liste wird gelesen … ${rowCount.format(status.rows)} ${status.rows === 1 ? "Zeile" : "Zeilen"}`;
}

/** "Liste importieren": the drop zone, the chooser button and the hidden
 * file input behind both. */
export function ImportCard({ status, onFiles }: ImportCardProps) {
  const busy = status !== null;
  const fileInput = useRef<HTMLInputElement>(null);
  const pick = (): void => fileInput.current?.click();

  const onChosen = (event: ChangeEvent<HTMLInputElement>): void => {
    const field = event.currentTarget;
    // Taken before the value is cleared, which empties the input's list.
    const files = Array.from(field.files ?? []);
    field.value = "";
    if (files.length > 0) onFiles(files);
  };

  return (
    <Card data-tour="settings-csv">
      <SettingsCardHeader
        icon={<FileText size={18} aria-hidden="true" />}
        tileClassName="bg-indigo-50 text-indigo-600"
        title="Liste importieren"
        subtitle="Excel-Dateien und CSV-Listen aus Outlook oder dem Adressbuch. Hat die Datei mehrere Reiter, wählst du aus, welche mitkommen."
      />
      <div className="mt-4 flex flex-col gap-3">
        <FileDropZone onFiles={onFiles} onPick={pick} disabled={busy} />
        <div className="flex items-center gap-4">
          <Button variant="secondary" disabled={busy} onClick={pick}>
            <Upload size={16} aria-hidden="true" />
            Datei auswählen
          </Button>
          <p role="status" className="text-sm text-slate-500">
            {status !== null && importStatusText(status)}
          </p>
        </div>
        <input ref={fileInput} type="file" hidden multiple accept={importFileAccept} onChange={onChosen} />
      </div>
    </Card>
  );
}
