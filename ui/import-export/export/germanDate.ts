const isoDate = /^(\d{4})-(\d{2})-(\d{2})$/;

/** A stored YYYY-MM-DD date as DD.MM.YYYY; any other text as it stands, and
 * the empty text for none. */
export function germanDate(value: string | undefined): string {
  if (value === undefined || value === "") return "";
  const parts = isoDate.exec(value);
  return parts === null ? value : `${parts[3]}.${parts[2]}.${parts[1]}`;
}
