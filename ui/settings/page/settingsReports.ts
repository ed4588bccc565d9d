// The page's own reports: texts for the sample data, a choice without any
// list file, a cancelled sheet selection, the end of the conflict queue and
// a failed import.

import type { RecordCounts } from "../../model";
import { messageOf } from "../../shell";
import { simpleReport, type ActionReport } from "./actionReport";

export function notAListReport(fileNames: readonly string[]): ActionReport {
  const line =
    fileNames.length === 1
      ? `„${fileNames[0]}“ ist weder eine Excel- noch eine CSV-Datei. Hierher gehören Dateien, die auf „.xlsx“ oder „.csv“ enden — so speichern Excel, Outlook und das Adressbuch ihre Listen.`
      : "Keine der Dateien endet auf „.xlsx“ oder „.csv“ — genau so speichern Excel, Outlook und das Adressbuch ihre Listen.";
  return simpleReport("Das war keine Kontaktliste", line);
}

export const importCancelledReport: ActionReport = simpleReport(
  "Import abgebrochen",
  "Es wurde nichts importiert — deine Liste ist unverändert.",
);

export function importFailedReport(error: unknown): ActionReport {
  return simpleReport("Import fehlgeschlagen", messageOf(error));
}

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

export const queueFinishedReport: ActionReport = simpleReport(
  "Alles geklärt",
  "Alle Unterschiede sind entschieden — es steht niemand mehr ungeklärt doppelt in der Liste.",
);

export function queueAbortedReport(remaining: number): ActionReport {
  const persons = remaining === 1 ? "Person wurde" : "Personen wurden";
  return simpleReport(
    "Import beendet",
    `${remaining} ${persons} nicht importiert — ihre Angaben aus der Datei sind verworfen. Beim nächsten Import derselben Datei fragt die App wieder.`,
  );
}

export const resolveConflictsLabel = (pending: number): string => `Doppelte jetzt klären (${pending})`;

export const deleteAllLabel = "Alle Daten gelöscht";
