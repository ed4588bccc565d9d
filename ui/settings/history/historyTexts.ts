// The history page's own sentences.

import { historyMaxBytes } from "../../history";
import { formatBytes } from "./historyFormat";

/** Changes listed in an entry's details; the rest are counted. */
export const shownChangeCount = 8;
/** Names listed in the revert question's warning; the rest are counted. */
export const shownSupersededCount = 5;

export function revertLabel(entryLabel: string): string {
  return `Zurückgenommen: ${entryLabel}`;
}

export function writeErrorNotice(error: string): string {
  return `Der Verlauf konnte nicht mitgeschrieben werden (${error}). Deine Kontakte sind gespeichert — es fehlen nur Einträge in dieser Liste.`;
}

export function skippedLinesNote(count: number): string {
  const one = count === 1;
  return `${count} Zeile${one ? "" : "n"} im Verlauf war${one ? "" : "en"} nicht lesbar. Deine Kontakte sind davon nicht betroffen.`;
}

/** "12 Änderungen, 3 KB von 20.0 MB." */
export function historySizeLine(count: number, bytes: number): string {
  return `${count} Änderung${count === 1 ? "" : "en"}, ${formatBytes(bytes)} von ${formatBytes(historyMaxBytes)}.`;
}

/** "… und 1 weiterer Datensatz", "… und 5 weitere Datensätze". */
export function moreChangesText(hidden: number): string {
  return `… und ${hidden} weitere${hidden === 1 ? "r Datensatz" : " Datensätze"}`;
}

export function supersededText(names: readonly string[]): string {
  const shown = names.slice(0, shownSupersededCount).join(", ");
  const hidden = names.length - shownSupersededCount;
  return `Hier geht auch eine neuere Bearbeitung verloren: ${shown}${hidden > 0 ? ` und ${hidden} weitere` : ""}.`;
}

/** The revert question's note on changes left out. */
export function unreadableStatesText(count: number): string {
  return count === 1
    ? "1 Eintrag bleibt, wie er ist: Sein früherer Stand im Verlauf ist nicht lesbar."
    : `${count} Einträge bleiben, wie sie sind: Ihr früherer Stand im Verlauf ist nicht lesbar.`;
}

/** A confirmed revert that changed nothing; `unreadableOnly` when every
 * change of the entry was left out. */
export function nothingRevertedText(unreadableOnly: boolean): string {
  return unreadableOnly
    ? "Nichts zurückgenommen: Der frühere Stand dieser Änderung ist im Verlauf nicht lesbar."
    : "Nichts zurückgenommen: Die Einträge stehen schon auf ihrem früheren Stand.";
}

export function revertFailedText(message: string): string {
  return `Das Zurücknehmen ist fehlgeschlagen (${message}). Deine Daten sind unverändert.`;
}
