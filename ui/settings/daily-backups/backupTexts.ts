import { countPhrase, germanWeekdayDate } from "../../model";
import { parseLocalDate } from "./backupDays";
import type { BackupPeek } from "./backupPeek";

/** "14. Dezember" */
export const dayMonthFormat = new Intl.DateTimeFormat("de-DE", { day: "numeric", month: "long" });

export function formatBackupDate(date: string): string {
  return germanWeekdayDate.format(parseLocalDate(date));
}

export function formatDayMonth(date: string): string {
  return dayMonthFormat.format(parseLocalDate(date));
}

/** "12 Kontakte · 1 Gruppe · 0 Events" */
export function countsText(peek: Pick<BackupPeek, "contacts" | "groups" | "events">): string {
  return [
    countPhrase(peek.contacts, "Kontakt", "Kontakte"),
    countPhrase(peek.groups, "Gruppe", "Gruppen"),
    countPhrase(peek.events, "Event", "Events"),
  ].join(" · ");
}

export function backupDiffText(peek: Pick<BackupPeek, "goneSince" | "addedSince">): string {
  const { goneSince, addedSince } = peek;
  if (goneSince === 0 && addedSince === 0) return "Genau derselbe Stand wie jetzt.";
  const parts: string[] = [];
  if (goneSince > 0) {
    parts.push(goneSince === 1 ? "1 Kontakt, den es jetzt nicht mehr gibt" : `${goneSince} Kontakte, die es jetzt nicht mehr gibt`);
  }
  if (addedSince > 0) {
    parts.push(addedSince === 1 ? "1 Kontakt, der seither dazugekommen ist" : `${addedSince} Kontakte, die seither dazugekommen sind`);
  }
  return `Enthält ${parts.join(" — und ")}.`;
}

export function unreadableBackupText(message: string): string {
  return `Diese Sicherung ist nicht lesbar (${message}).`;
}

export function olderBackupsText(hidden: number): string {
  return hidden === 1 ? "1 älteren Stand anzeigen" : `${hidden} ältere Stände anzeigen`;
}

export function repairsText(repairs: string): string {
  return `Beim Lesen korrigiert: ${repairs}.`;
}

export function tagsConvertedText(tagsConverted: number): string {
  return `Aus der Zeit der Schlagworte: ${tagsConverted} davon werden beim Wiederherstellen zu Gruppen.`;
}

/** The history label of a restore; `day` in `dayMonthFormat`. */
export function restoreLabel(day: string): string {
  return `Sicherung vom ${day} wiederhergestellt`;
}

export function restoredMessage(day: string, peek: BackupPeek): string {
  return `Stand vom ${day} ist wieder da (${countsText(peek)}).`;
}

export const addedSinceWarning = "Achtung: Kontakte, die seither dazugekommen sind, sind danach nicht mehr da.";
