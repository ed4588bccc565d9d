// Dates of the daily backups: their file names, day indexes and the buckets
// of the thinning.

/** A backup at most this many days old is kept for its own day. */
export const dailyTierDays = 14;
/** … at most this many days old: once per week, Monday to Sunday. */
export const weeklyTierDays = 28;
/** … at most this many days old: once per two weeks; older: once a month. */
export const fortnightlyTierDays = 183;
/** The most dated daily backups kept. */
export const maxKeptBackups = 240;

export const autoBackupPattern = /^auto-(\d{4}-\d{2}-\d{2})\.json$/;

const datePattern = /^(\d{4})-(\d{2})-(\d{2})$/;
const msPerDay = 86_400_000;

export { todayLocalDate } from "../model";

export function autoBackupName(date: string): string {
  return `auto-${date}.json`;
}

/** The date part of a daily backup name; nothing for any other name. */
export function backupDateOf(name: string): string | undefined {
  return autoBackupPattern.exec(name)?.[1];
}

/** Days from 1970-01-01 to the date, both as UTC calendar days; nothing
 * unless the text is YYYY-MM-DD and names a real date. */
export function dayIndex(text: string): number | undefined {
  const match = datePattern.exec(text);
  if (!match) return undefined;
  const year = Number(match[1]);
  const month = Number(match[2]);
  const day = Number(match[3]);
  // setUTCFullYear, unlike Date.UTC, takes years 0-99 as they are.
  const date = new Date(0);
  date.setUTCFullYear(year, month - 1, day);
  if (date.getUTCFullYear() !== year || date.getUTCMonth() !== month - 1 || date.getUTCDate() !== day) return undefined;
  return Math.round(date.getTime() / msPerDay);
}

/** The bucket a backup falls into; each bucket keeps its newest file. Day
 * index 0 is a Thursday, so index + 3 counts from a Monday. */
export function backupBucket(date: string, index: number, todayIndex: number): string {
  const age = todayIndex - index;
  if (age <= dailyTierDays) return `tag:${index}`;
  if (age <= weeklyTierDays) return `woche:${Math.floor((index + 3) / 7)}`;
  if (age <= fortnightlyTierDays) return `doppelwoche:${Math.floor((index + 3) / 14)}`;
  return `monat:${date.slice(0, 7)}`;
}
