/** "<file index>:<sheet index>", both from 0: names one sheet of one
 * import. */
export function sheetKey(fileIndex: number, sheetIndex: number): string {
  return `${fileIndex}:${sheetIndex}`;
}

const defaultSheetName = /^(tabelle|sheet|blatt|arbeitsblatt)\s*\d*$/i;

/** The group a sheet's name stands for; none for an empty or a default
 * name (Tabelle1, Sheet 2, Blatt). */
export function sheetGroupName(sheetName: string): string | undefined {
  const name = sheetName.trim();
  if (name === "" || defaultSheetName.test(name)) return undefined;
  return name;
}

/** The largest year (19xx or 20xx) written anywhere in the name. */
export function yearFromName(name: string): number | undefined {
  let largest: number | undefined;
  for (const [digits] of name.matchAll(/(?:19|20)\d\d/g)) {
    const year = Number(digits);
    if (largest === undefined || year > largest) largest = year;
  }
  return largest;
}
