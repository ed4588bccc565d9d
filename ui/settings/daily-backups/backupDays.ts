import type { BackupListItem } from "../../store";

const dayMs = 86_400_000;

/** Local midnight of a YYYY-MM-DD calendar date. */
export function parseLocalDate(date: string): Date {
  const [year, month, day] = date.split("-").map(Number);
  // setFullYear, because the Date constructor reads years 0 to 99 as 19xx.
  const midnight = new Date(0);
  midnight.setFullYear(year, month - 1, day);
  midnight.setHours(0, 0, 0, 0);
  return midnight;
}

/** Whole days from the date to today; negative for a date after today.
 * Rounded, so a day with a clock change still counts as one. */
export function daysAgo(date: string, now: Date = new Date()): number {
  const today = new Date(now.getTime());
  today.setHours(0, 0, 0, 0);
  return Math.round((today.getTime() - parseLocalDate(date).getTime()) / dayMs);
}

export function relativeDayLabel(date: string, now: Date = new Date()): "heute" | "gestern" | null {
  const days = daysAgo(date, now);
  if (days === 0) return "heute";
  if (days === 1) return "gestern";
  return null;
}

export interface ShownBackups {
  rows: BackupListItem[];
  /** How many older backups are folded away. */
  hidden: number;
}

/** The rows to show, in the list's order: the recent ones (future dates
 * included) unless the older ones are unfolded or nothing is recent. */
export function shownBackups(
  backups: readonly BackupListItem[],
  unfolded: boolean,
  recentDays: number,
  now: Date = new Date(),
): ShownBackups {
  const recent = backups.filter((item) => daysAgo(item.date, now) <= recentDays);
  if (unfolded || recent.length === 0) return { rows: [...backups], hidden: 0 };
  return { rows: recent, hidden: backups.length - recent.length };
}
