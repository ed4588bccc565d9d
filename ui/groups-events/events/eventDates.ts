// The event's day: stored as the chosen calendar day at 12:00 local time,
// written as an ISO UTC text. Noon never falls into a daylight-saving gap,
// so every day has exactly one such instant.

import { localNoonOfDay, readableTime, todayLocalDate } from "../../model";

/** The local calendar day of an ISO time as YYYY-MM-DD; "" for an empty or
 * unreadable time. */
export function isoToLocalDate(iso: string): string {
  const date = readableTime(iso);
  return date === null ? "" : todayLocalDate(date);
}

/** The day's local noon as an ISO UTC text, or null when the text names no
 * real day in the years 0000 to 9999. A date field that the platform shows
 * as plain text can hand over anything, and a day such as 2024-02-30 would
 * otherwise roll over into March. */
export function localDateToEventDate(day: string): string | null {
  return localNoonOfDay(day)?.toISOString() ?? null;
}

/** "05. Juli 2025": the cards of the event list. */
export const cardDateFormat = new Intl.DateTimeFormat("de-DE", { day: "2-digit", month: "long", year: "numeric" });

/** "Samstag, 05. Juli 2025": the detail page's subtitle. */
export const longDateFormat = new Intl.DateTimeFormat("de-DE", {
  weekday: "long",
  day: "2-digit",
  month: "long",
  year: "numeric",
});
