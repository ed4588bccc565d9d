// The page's own reports: texts for the sample data and for deleting all
// data.

import type { RecordCounts } from "../../model";
import { simpleReport, type ActionReport } from "../../shell";

export const demoRemovedLabel = "Beispieldaten gelöscht";

export function demoRemovedReport(counts: RecordCounts): ActionReport {
  return simpleReport(
    demoRemovedLabel,
    `${counts.contacts} Beispiel-Kontakte, ${counts.groups} Gruppen und ${counts.events} Events entfernt. Eigene Daten bleiben.`,
  );
}

export const demoLoadedReport: ActionReport = simpleReport(
  "Beispieldaten geladen",
  "Zwölf Personen mit Gruppen und Events sind da — alle in der Gruppe „Beispiel“. Löschen kannst du sie hier jederzeit.",
);

export const deleteAllLabel = "Alle Daten gelöscht";
