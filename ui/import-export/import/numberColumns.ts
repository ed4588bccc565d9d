import { firstMatch } from "./aliasPasses";
import type { HeaderForm } from "./headerWords";
import { qualifierOf } from "./columnQualifiers";
import type { ImportField } from "./types";

const mainMarks = ["haupt", "primary", "main"];
const companyMarks = ["firma", "company"];
/** Words beside the alias that leave a header plain: "Telefonnummer",
 * "Mobile Phone", "Telefon Festnetz". */
const plainWords = /nummer|number|nr|phone|telefon|festnetz|landline/g;

/** Where a phone column stands among those of its field: the plain one,
 * then the business, private and main number, then the others, then every
 * further one (a second business number, a car phone, the company's
 * switchboard). */
function numberTier(form: HeaderForm, field: ImportField): number {
  const { key } = form;
  const match = firstMatch(form, field);
  if (match === undefined) return 5;
  if (match.pass === 0) return 0;
  if (/\d$/.test(key) || companyMarks.some((mark) => key.includes(mark))) return 5;
  const qualifier = qualifierOf(key);
  if (qualifier === "business") return 1;
  if (qualifier === "home") return 2;
  if (mainMarks.some((mark) => key.includes(mark))) return 3;
  if (qualifier === "other") return 4;
  return key.replace(match.alias, "").replace(plainWords, "") === "" ? 0 : 5;
}

/** The phone or mobile columns in the order they are tried; within a tier,
 * an exact match before a beginning before a part, then column order. */
export function orderNumberColumns(forms: readonly HeaderForm[], columns: readonly number[], field: ImportField): number[] {
  const ranked = columns.map((column) => ({
    column,
    tier: numberTier(forms[column], field),
    pass: firstMatch(forms[column], field)?.pass ?? 3,
  }));
  ranked.sort((a, b) => a.tier - b.tier || a.pass - b.pass || a.column - b.column);
  return ranked.map(({ column }) => column);
}

/** The column that names what kind of number a "… - Value" column holds:
 * its "… - Label" or "… - Type" column. */
export function kindColumnOf(key: string, columnOfKey: ReadonlyMap<string, number>): number | undefined {
  if (!key.endsWith("value")) return undefined;
  const stem = key.slice(0, -"value".length);
  return columnOfKey.get(stem + "label") ?? columnOfKey.get(stem + "type");
}
