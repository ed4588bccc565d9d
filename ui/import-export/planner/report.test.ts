import { describe, expect, it } from "vitest";
import { importReportTitle, planSummaryLines } from "./report";
import { draft } from "./testing/drafts";
import type { ImportConflict, ImportPlan } from "./types";

function plan(ready: number, enrich: number, collapsedCopies: number, pending: number, unchanged = 0): ImportPlan {
  const conflict: ImportConflict = { key: "name:x|y", reason: "name", existingIds: [], drafts: [], contacts: [] };
  return {
    ready: Array.from({ length: ready }, () => draft()),
    enrich: Array.from({ length: enrich }, (_, i) => ({ targetId: `s-${i}`, source: { contact: draft().contact, groups: [] } })),
    pending: Array.from({ length: pending }, () => conflict),
    collapsedCopies,
    unchanged,
  };
}

describe("planSummaryLines", () => {
  it("gives four lines for new, enriched, collapsed and pending", () => {
    expect(planSummaryLines(plan(3, 1, 2, 1))).toEqual([
      "3 Kontakte neu angelegt.",
      "1 bestehender Kontakt um fehlende Angaben ergänzt.",
      "2 Kopien automatisch zusammengelegt — gleiche Person, keine widersprüchlichen Angaben.",
      "1 Person steht mit unterschiedlichen Angaben in der Datei. Importiert wird sie erst, wenn du entschieden hast — das kommt jetzt.",
    ]);
  });

  it("uses the other word of each pair", () => {
    expect(planSummaryLines(plan(1, 2, 1, 3))).toEqual([
      "1 Kontakt neu angelegt.",
      "2 bestehende Kontakte um fehlende Angaben ergänzt.",
      "1 Kopie automatisch zusammengelegt — gleiche Person, keine widersprüchlichen Angaben.",
      "3 Personen stehen mit unterschiedlichen Angaben in der Datei. Importiert werden sie erst, wenn du entschieden hast — das kommt jetzt.",
    ]);
  });

  it("says how many persons of the files were there already, after the fill-ins", () => {
    expect(planSummaryLines(plan(0, 1, 1, 0, 4))).toEqual([
      "0 Kontakte neu angelegt.",
      "1 bestehender Kontakt um fehlende Angaben ergänzt.",
      "4 schon vorhanden — nichts Neues.",
      "1 Kopie automatisch zusammengelegt — gleiche Person, keine widersprüchlichen Angaben.",
    ]);
  });

  it("always counts the new contacts, even none", () => {
    expect(planSummaryLines(plan(0, 0, 0, 0))).toEqual(["0 Kontakte neu angelegt."]);
    expect(planSummaryLines(plan(0, 0, 0, 1))[0]).toBe("0 Kontakte neu angelegt.");
  });
});

describe("importReportTitle", () => {
  it.each([
    [1, 0, 1, "Import abgeschlossen"],
    [0, 1, 1, "Import abgeschlossen"],
    [0, 1, 3, "Import abgeschlossen"],
    [0, 0, 1, "Keine Kontakte erkannt"],
    [0, 0, 2, "Keine Kontakte importiert"],
    [0, 0, 0, "Keine Kontakte importiert"],
  ])("imported %i, pending %i, files %i → %j", (imported, pending, files, title) => {
    expect(importReportTitle(imported, pending, files)).toBe(title);
  });

  it("calls an import whose persons were all there already complete", () => {
    expect(importReportTitle(0, 0, 1, 4)).toBe("Import abgeschlossen");
  });
});
