import { qualifierOf } from "./columnQualifiers";
import type { HeaderForm } from "./headerWords";

/** A column of area codes: "Vorwahl", "TelefonVorwahl", "Vorwahl privat",
 * "Area Code"; a country's dialling code ("Landesvorwahl") is none. */
export function isAreaCodeKey(key: string): boolean {
  if (key.includes("areacode")) return true;
  return key.includes("vorwahl") && !/land|länder|laender|international/.test(key);
}

/** The area code of a fax or pager number, which feeds no field. */
const notCalled = /fax|pager/;

/** Number column → the area code column that goes with it: the number
 * right after the area code, else right before it, else the only number
 * column free of a pair whose header says whose it is as the area code's
 * does ("Vorwahl privat", "Telefon privat"). Each column pairs once. */
export function areaCodeColumns(
  forms: readonly HeaderForm[],
  areaColumns: readonly number[],
  numberColumns: readonly number[],
): Map<number, number> {
  const pairs = new Map<number, number>();
  const numbers = new Set(numberColumns);
  for (const area of areaColumns) {
    const { key } = forms[area];
    if (notCalled.test(key)) continue;
    let number = [area + 1, area - 1].find((column) => numbers.has(column) && !pairs.has(column));
    if (number === undefined) {
      const qualifier = qualifierOf(key);
      const alike = numberColumns.filter((column) => !pairs.has(column) && qualifierOf(forms[column].key) === qualifier);
      if (alike.length === 1) number = alike[0];
    }
    if (number !== undefined) pairs.set(number, area);
  }
  return pairs;
}

/** The number with its area code before it, joined with a blank; a number
 * that already starts with a 0 or a + holds its own area code. */
export function withAreaCode(area: string | undefined, number: string): string {
  if (area === undefined || /^[+0(]/.test(number)) return number;
  return `${area} ${number}`;
}
