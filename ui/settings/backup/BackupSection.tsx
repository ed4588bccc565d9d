import { useRef, useState, type ChangeEvent } from "react";
import { Database, Download, Upload } from "lucide-react";
import { saveExportFile, todayLocalDate, type ExportFilter } from "../../import-export";
import { messageOf, simpleReport, type ActionReport } from "../../shell";
import { Button, Card } from "../../shell/kit";
import { currentBookPieces, restoreBook } from "../../store";
import { readBookInWorker, sealBookInWorker } from "../book-worker";
import { SettingsCardHeader } from "../SettingsCardHeader";
import { exportedReport, notADatabaseReport, restoredReport, restoreLabel } from "./backupReports";

export const backupExportFilter: ExportFilter = { name: "Pellavo-Sicherung", extensions: ["pellavo"] };
export const backupFileAccept = ".pellavo,.json,application/json";

export const backupFileName = (): string => `pellavo-backup-${todayLocalDate()}.pellavo`;

export interface BackupSectionProps {
  onReport: (report: ActionReport) => void;
}

/** The settings card "Komplettes Backup": the whole database into one
 * encrypted file, and back from such a file or a plain database file. */
export function BackupSection({ onReport }: BackupSectionProps) {
  const [exporting, setExporting] = useState(false);
  const [restoring, setRestoring] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);

  const exportBackup = async (): Promise<void> => {
    setExporting(true);
    try {
      // Made in slices and encrypted off the page: a large book would hold
      // it for the whole of either.
      const { db, pieces: made } = currentBookPieces();
      const pieces: Uint8Array[] = [];
      for await (const piece of made) pieces.push(piece);
      const file = await sealBookInWorker(pieces);
      if (await saveExportFile(backupFileName(), file, backupExportFilter)) onReport(exportedReport(db));
    } catch (error) {
      onReport(simpleReport("Export fehlgeschlagen", messageOf(error)));
    } finally {
      setExporting(false);
    }
  };

  const restoreBackup = async (event: ChangeEvent<HTMLInputElement>): Promise<void> => {
    const field = event.currentTarget;
    const file = field.files?.[0];
    if (file === undefined) return;
    setRestoring(true);
    try {
      const restored = await readBookInWorker("restore", file);
      if (restored === null) {
        onReport(notADatabaseReport);
      } else {
        const db = await restoreBook(restored.db, restoreLabel);
        onReport(restoredReport(db, restored.report));
      }
    } catch (error) {
      onReport(simpleReport("Import fehlgeschlagen", messageOf(error)));
    } finally {
      setRestoring(false);
      field.value = "";
    }
  };

  return (
    <Card data-tour="settings-backup">
      <SettingsCardHeader
        icon={<Database size={18} aria-hidden="true" />}
        tileClassName="bg-teal-50 text-teal-600"
        title="Komplettes Backup"
        subtitle="Alles in einer Datei — gut für einen USB-Stick."
      />
      <div className="mt-4 flex flex-wrap gap-2">
        <Button variant="primary" disabled={exporting} onClick={() => void exportBackup()}>
          <Download size={16} aria-hidden="true" />
          Backup exportieren
        </Button>
        <Button variant="secondary" disabled={exporting} onClick={() => fileInput.current?.click()}>
          <Upload size={16} aria-hidden="true" />
          Backup wiederherstellen
        </Button>
        <input
          ref={fileInput}
          type="file"
          hidden
          accept={backupFileAccept}
          onChange={(event) => void restoreBackup(event)}
        />
      </div>
      <p aria-live="polite" className="mt-2 text-sm text-slate-500 empty:hidden">
        {exporting ? "Backup wird erstellt …" : restoring ? "Backup wird eingelesen …" : ""}
      </p>
    </Card>
  );
}
