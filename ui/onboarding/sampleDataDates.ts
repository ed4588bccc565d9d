// Dates of the sample records, relative to the day they are built, so that
// birthdays and events always lie just ahead of or behind the user's today.

function twoDigits(value: number): string {
  return String(value).padStart(2, "0");
}

function isLeapYear(year: number): boolean {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

/** YYYY-MM-DD: the year as a plain number, month and day with two digits. */
export function ymd(year: number, month: number, day: number): string {
  return `${year}-${twoDigits(month)}-${twoDigits(day)}`;
}

/** Local noon of today moved by n calendar days, as an ISO 8601 UTC text. */
export function daysFromTodayNoon(n: number): string {
  const today = new Date();
  // The Date constructor rolls days over month and year ends, and building
  // local noon per day keeps daylight-saving changes out of the count.
  return new Date(today.getFullYear(), today.getMonth(), today.getDate() + n, 12, 0, 0, 0).toISOString();
}

/** The birthday in the given year whose month and day are those of the local
 * date n days from today. */
export function birthdayInDays(n: number, year: number): string {
  const today = new Date();
  const day = new Date(today.getFullYear(), today.getMonth(), today.getDate() + n, 12);
  const month = day.getMonth() + 1;
  // 29 February does not exist in every year; such a birthday is kept on the
  // 28th, so the stored text always names a real day.
  if (month === 2 && day.getDate() === 29 && !isLeapYear(year)) return ymd(year, 2, 28);
  return ymd(year, month, day.getDate());
}
