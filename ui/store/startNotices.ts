import type { LoadResult } from "../storage";

/** The start's notices as one text, or null when there are none. */
export function startNotice(result: LoadResult): string | null {
  const notices: string[] = [];
  if (result.source === "bak" || result.source === "backup") {
    notices.push(
      `Die Datendatei war beschädigt. Deine Daten wurden automatisch aus der Sicherung wiederhergestellt (${result.recoveredFrom ?? ""}).`,
    );
  }
  if (typeof result.repairs === "string" && result.repairs !== "") {
    notices.push(`Beim Einlesen wurden Unstimmigkeiten korrigiert: ${result.repairs}.`);
  }
  if (result.tagsConverted === 1) {
    notices.push(
      "Aus deinem Schlagwort ist eine Gruppe geworden — Schlagworte und Gruppen sind jetzt dasselbe. Du findest sie unter „Gruppen“.",
    );
  } else if (result.tagsConverted > 1) {
    notices.push(
      `Aus deinen ${result.tagsConverted} Schlagworten sind Gruppen geworden — Schlagworte und Gruppen sind jetzt dasselbe. Du findest sie unter „Gruppen“.`,
    );
  }
  return notices.length === 0 ? null : notices.join(" ");
}
