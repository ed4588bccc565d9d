// Dates, times and sizes as the history page writes them.

import { germanWeekdayDate, todayLocalDate } from "../../model";

export const timeFormat = new Intl.DateTimeFormat("de-DE", { hour: "2-digit", minute: "2-digit" });

const dayMs = 86_400_000;
const kib = 1024;
const mib = 1024 * 1024;

/** The local calendar date of the time, YYYY-MM-DD. */
export function localDayKey(iso: string): string {
  return todayLocalDate(new Date(iso));
}

function localMidnight(date: Date): number {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
}

/** "Heute — Montag, 14. Dezember 2026", "Gestern — …", or the date alone. */
export function dayHeading(iso: string): string {
  const date = new Date(iso);
  // Rounding absorbs the days of 23 and 25 hours around a clock change.
  const distance = Math.round((localMidnight(new Date()) - localMidnight(date)) / dayMs);
  const text = germanWeekdayDate.format(date);
  if (distance === 0) return `Heute — ${text}`;
  if (distance === 1) return `Gestern — ${text}`;
  return text;
}

/** The time of day, "09:05". */
export function formatTime(iso: string): string {
  return timeFormat.format(new Date(iso));
}

/** "512 Byte", "3 KB", "20.0 MB"; halves round up. */
export function formatBytes(bytes: number): string {
  if (bytes < kib) return `${bytes} Byte`;
  if (bytes < mib) return `${Math.round(bytes / kib)} KB`;
  // Whole tenths, so that no binary fraction decides the rounding.
  const tenths = Math.round((bytes * 10) / mib);
  return `${Math.floor(tenths / 10)}.${tenths % 10} MB`;
}
