const longDate = new Intl.DateTimeFormat("de-DE", { day: "numeric", month: "long", year: "numeric" });

/** A stored birthday's day as a local date at noon, or null when the text
 * names no real day. A date counts only when its year, month and day are the
 * stored ones: "1990-02-30" would otherwise roll over into March. */
export function birthdayDate(birthday: string): Date | null {
  const parts = /^(\d{4})-(\d{2})-(\d{2})$/.exec(birthday);
  if (parts === null) return null;
  const date = new Date(`${birthday}T12:00:00`);
  if (Number.isNaN(date.getTime())) return null;
  const [year, month, day] = [Number(parts[1]), Number(parts[2]), Number(parts[3])];
  return date.getFullYear() === year && date.getMonth() + 1 === month && date.getDate() === day ? date : null;
}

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
  const birth = birthdayDate(birthday);
  if (birth === null) return birthday;
  const text = longDate.format(birth);
  const age = ageOn(birth, today);
  return age >= 0 && age < 130 ? `${text} (${age})` : text;
}
