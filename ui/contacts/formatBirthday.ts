import { germanLongDate, localNoonOfDay } from "../model";

/** Full years between the birthday and today; a birthday on today's date
 * counts as reached. */
export function ageOn(birth: Date, today: Date): number {
  const beforeBirthday =
    today.getMonth() < birth.getMonth() ||
    (today.getMonth() === birth.getMonth() && today.getDate() < birth.getDate());
  return today.getFullYear() - birth.getFullYear() - (beforeBirthday ? 1 : 0);
}

/** "5. März 1980 (46)"; without the age when it is below 0 or 130 and more;
 * a text that names no real day as stored. */
export function formatBirthday(birthday: string, today: Date = new Date()): string {
  const birth = localNoonOfDay(birthday);
  if (birth === null) return birthday;
  const text = germanLongDate.format(birth);
  const age = ageOn(birth, today);
  return age >= 0 && age < 130 ? `${text} (${age})` : text;
}
