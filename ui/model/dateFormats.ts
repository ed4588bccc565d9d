// The German date formats the pages write, each made once: a formatter costs
// far more to make than to use.

/** "5.3.2024" */
export const germanShortDate = new Intl.DateTimeFormat("de-DE");

/** "5. März 2024" */
export const germanLongDate = new Intl.DateTimeFormat("de-DE", { day: "numeric", month: "long", year: "numeric" });

/** "Montag, 14. Dezember 2026" */
export const germanWeekdayDate = new Intl.DateTimeFormat("de-DE", {
  weekday: "long",
  day: "numeric",
  month: "long",
  year: "numeric",
});

/** The stored time as a date, or null for an empty or unreadable one. */
export function readableTime(iso: string | undefined): Date | null {
  if (iso === undefined || iso === "") return null;
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** A stored time in the format; "" for an empty or unreadable one, where the
 * formatter itself would throw. */
export function formatStoredTime(format: Intl.DateTimeFormat, iso: string | undefined): string {
  const date = readableTime(iso);
  return date === null ? "" : format.format(date);
}
