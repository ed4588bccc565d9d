// The German summary of an import plan and the title of the import report.

import { countPhrase } from "../../model";
import type { ImportPlan } from "./types";

export function planSummaryLines(plan: ImportPlan): string[] {
  const lines = [`${countPhrase(plan.ready.length, "Kontakt", "Kontakte")} neu angelegt.`];
  if (plan.enrich.length > 0) {
    lines.push(
      `${countPhrase(plan.enrich.length, "bestehender Kontakt", "bestehende Kontakte")} um fehlende Angaben ergänzt.`,
    );
  }
  if (plan.unchanged > 0) lines.push(`${plan.unchanged} schon vorhanden — nichts Neues.`);
  if (plan.collapsedCopies > 0) {
    lines.push(
      `${countPhrase(plan.collapsedCopies, "Kopie", "Kopien")} automatisch zusammengelegt — gleiche Person, keine widersprüchlichen Angaben.`,
    );
  }
  const pending = plan.pending.length;
  if (pending === 1) {
    lines.push(
      "1 Person steht mit unterschiedlichen Angaben in der Datei. Importiert wird sie erst, wenn du entschieden hast — das kommt jetzt.",
    );
  } else if (pending > 1) {
    lines.push(
      `${pending} Personen stehen mit unterschiedlichen Angaben in der Datei. Importiert werden sie erst, wenn du entschieden hast — das kommt jetzt.`,
    );
  }
  return lines;
}

/** The imported count is the number of new and of enriched contacts; the
 * unchanged ones are the stored persons the files held already. */
export function importReportTitle(imported: number, pending: number, files: number, unchanged = 0): string {
  if (imported > 0 || pending > 0 || unchanged > 0) return "Import abgeschlossen";
  return files === 1 ? "Keine Kontakte erkannt" : "Keine Kontakte importiert";
}
