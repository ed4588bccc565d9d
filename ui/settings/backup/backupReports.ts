// The texts of the backup card's reports.
import { repairSummary, type Database, type RepairReport } from "../../model";
import type { ActionReport } from "../../shell";

export const restoreLabel = "Backup wiederhergestellt";

export const notADatabaseReport: ActionReport = {
  title: "Ungültiges Backup",
  lines: ["Die Datei enthält keine Pellavo-Datenbank (erwartet werden die Listen contacts, groups und events)."],
  problems: [],
};

// The words stay plural for every count, "1 Kontakte" included.
const counts = (db: Database): string =>
  `${db.contacts.length} Kontakte, ${db.groups.length} Gruppen, ${db.events.length} Events`;

export function exportedReport(db: Database): ActionReport {
  return {
    title: "Backup gespeichert",
    lines: [
      `${counts(db)} gesichert.`,
      "Die Datei kann nur Pellavo wieder einlesen. Zum Zurückholen: „Backup wiederherstellen“.",
      "Profilbilder sind nicht dabei — die liegen als eigene Dateien im Datenordner.",
    ],
    problems: [],
  };
}

export function restoredReport(db: Database, report: RepairReport): ActionReport {
  const lines = [`Backup wiederhergestellt: ${counts(db)}.`];
  const summary = repairSummary(report);
  if (summary !== null) lines.push(`Dabei korrigiert: ${summary}.`);
  if (report.tagsConverted > 0) {
    lines.push(`Die Sicherung stammt aus der Zeit der Schlagworte: ${report.tagsConverted} davon sind zu Gruppen geworden.`);
  }
  return { title: "Backup eingespielt", lines, problems: [] };
}
