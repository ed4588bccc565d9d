/** "1 Kontakt", "0 Kontakte", "1200 Kontakte". */
export function countPhrase(count: number, singular: string, plural: string): string {
  return `${count} ${count === 1 ? singular : plural}`;
}
