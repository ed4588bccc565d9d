// The import's own reports, beside those its plan makes: a choice without
// any list file, a cancelled sheet selection, a failed import, and the end
// of the conflict queue.

import { messageOf, simpleReport, type ActionReport } from "../../shell";

export function notAListReport(fileNames: readonly string[]): ActionReport {
  const line =
    fileNames.length === 1
      ? `„${fileNames[0]}“ ist weder eine Excel- noch eine CSV-Datei. Hierher gehören Dateien, die auf „.xlsx“ oder „.csv“ enden — so speichern Excel, Outlook und das Adressbuch ihre Listen.`
      : "Keine der Dateien endet auf „.xlsx“ oder „.csv“ — genau so speichern Excel, Outlook und das Adressbuch ihre Listen.";
  return { title: "Das war keine Kontaktliste", lines: [line], problems: [] };
}

export const importCancelledReport: ActionReport = {
  title: "Import abgebrochen",
  lines: ["Es wurde nichts importiert — deine Liste ist unverändert."],
  problems: [],
};

export function importFailedReport(error: unknown): ActionReport {
  return simpleReport("Import fehlgeschlagen", messageOf(error));
}

export const queueFinishedReport: ActionReport = {
  title: "Alles geklärt",
  lines: ["Alle Unterschiede sind entschieden — es steht niemand mehr ungeklärt doppelt in der Liste."],
  problems: [],
};

export function queueAbortedReport(remaining: number): ActionReport {
  const persons = remaining === 1 ? "Person wurde" : "Personen wurden";
  const line = `${remaining} ${persons} nicht importiert — ihre Angaben aus der Datei sind verworfen. Beim nächsten Import derselben Datei fragt die App wieder.`;
  return { title: "Import beendet", lines: [line], problems: [] };
}

export const resolveConflictsLabel = (pending: number): string => `Doppelte jetzt klären (${pending})`;
