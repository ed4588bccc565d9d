import { exactOnlyAliases, headerAliases, headerKey, mayFeedByPart } from "./headerAliases";
import { isKnownRest, isKnownWord, type HeaderForm } from "./headerWords";
import { columnSubject } from "./columnSubjects";
import type { ImportField } from "./types";

/** Each field's aliases in their comparison form, fields in table order. */
export const aliasKeys: ReadonlyMap<ImportField, readonly string[]> = new Map(
  headerAliases.map(([field, aliases]) => [field, aliases.map(headerKey)] as const),
);

const passCount = 3;
/** Fields whose column may carry any words after the alias's word: a
 * number's ("Telefon für Hörbehinderte") and free texts ("Notizen zur
 * Person", "Gruppen im Verein"). */
const openEndedFields: ReadonlySet<ImportField> = new Set(["phone", "mobile", "notes", "groups"]);
const placeFields: ReadonlySet<ImportField> = new Set(["zip", "city"]);
const joinWords = ["", "und", "and", "u"];

/** The offset where the word that holds `offset` ends. */
function wordEnd(form: HeaderForm, offset: number): number {
  let end = offset;
  while (!form.bounds.has(end)) end++;
  return end;
}

/** Whether a header that begins with the alias is a column of the field:
 * the rest of the alias's word is a known word or ending ("Telefonnummer",
 * "Vornamen", not "Ortsverband"), and so is every other word ("Ort
 * geschäftlich", "E-Mail 2", not "Mail-Verteiler"), but for the fields
 * of openEndedFields.
 * An alias that matches exactly only must be a word of its own ("Tel.
 * dienstlich", not "Telefax"). */
function beginsAs(form: HeaderForm, alias: string, field: ImportField): boolean {
  if (!form.joined.startsWith(alias)) return false;
  const end = wordEnd(form, alias.length);
  const rest = form.joined.slice(alias.length, end);
  const exactOnly = exactOnlyAliases.has(alias);
  if (rest !== "" && (exactOnly || !isKnownRest(rest, field))) return false;
  if (openEndedFields.has(field) && !exactOnly) return true;
  const aliases = aliasKeys.get(field) ?? [];
  let offset = 0;
  return form.words.every((word, i) => {
    const start = offset;
    offset += word.length;
    return start < end || form.asides.has(i) || isKnownWord(word, field) || aliases.includes(word);
  });
}

/** Whether the alias stands in the header as a part that names the field:
 * at its start as `beginsAs` says, elsewhere with the rest of its word a
 * known one ("Geburtsort", "Home Street", "Haupttelefon"; not
 * "Sportverein"). */
function holdsAs(form: HeaderForm, alias: string, field: ImportField): boolean {
  if (beginsAs(form, alias, field)) return true;
  for (let from = form.joined.indexOf(alias, 1); from !== -1; from = form.joined.indexOf(alias, from + 1)) {
    const end = from + alias.length;
    if (isKnownRest(form.joined.slice(end, wordEnd(form, end)), field)) return true;
  }
  return false;
}

/** A column of postcode and city together: "PLZ Ort", "PLZ_Ort", "PLZ/Ort",
 * "PLZ und Ort", "Postleitzahl Ort". */
export function isPlaceColumn(form: HeaderForm): boolean {
  for (const zip of aliasKeys.get("zip") ?? []) {
    if (!form.joined.startsWith(zip)) continue;
    for (const city of aliasKeys.get("city") ?? []) {
      if (joinWords.some((join) => form.joined === zip + join + city)) return true;
    }
  }
  return false;
}

/** Whether a header may feed the field by a beginning or a part. */
export type PartPermit = (form: HeaderForm, field: ImportField) => boolean;

/** Whether the key matches the field's alias in the pass: 0 exact (or, for
 * the whole name, a header of first and last name together), 1 by its
 * beginning (or as a column of postcode and city), 2 by a part. */
function matchesIn(pass: number, form: HeaderForm, field: ImportField, alias: string, mayFeed: PartPermit): boolean {
  if (pass === 0) return form.key === alias || (field === "fullName" && columnSubject(form).wholeName !== undefined);
  if (!mayFeed(form, field)) return false;
  if (pass === 1) return beginsAs(form, alias, field) || (placeFields.has(field) && isPlaceColumn(form));
  return !exactOnlyAliases.has(alias) && holdsAs(form, alias, field);
}

/** The first pass in which the header matches one of the field's aliases,
 * with that alias; nothing when none does. */
export function firstMatch(
  form: HeaderForm,
  field: ImportField,
  mayFeed: PartPermit = mayFeedByPart,
): { pass: number; alias: string } | undefined {
  const aliases = aliasKeys.get(field) ?? [];
  for (let pass = 0; pass < passCount; pass++) {
    for (const alias of aliases) if (matchesIn(pass, form, field, alias, mayFeed)) return { pass, alias };
  }
  return undefined;
}

/** Whether a column may feed a field; a column whose values cannot be the
 * field's is refused for it. Asked only of columns that match the field. */
export type ColumnPermit = (column: number, field: ImportField) => boolean;

const everyColumn: ColumnPermit = () => true;

/** Gives the fields columns, each column to one field at most: in each pass,
 * field by field in table order, the first alias of the field that some
 * free column matches takes the leftmost such column. A column of
 * postcode and city feeds both when both are free. `columns` are the
 * indices of `forms` that may be taken, in column order. The result holds
 * the fields in the order they were given a column: those of the exact
 * pass first, then those of beginnings, then those of parts. */
export function assignColumns(
  forms: readonly HeaderForm[],
  columns: readonly number[],
  fields: readonly ImportField[],
  permit: ColumnPermit = everyColumn,
): Map<ImportField, number> {
  const assigned = new Map<ImportField, number>();
  const taken = new Set<number>();
  for (let pass = 0; pass < passCount; pass++) {
    for (const field of fields) {
      if (assigned.has(field)) continue;
      for (const alias of aliasKeys.get(field) ?? []) {
        const column = columns.find((i) => !taken.has(i) && matchesIn(pass, forms[i], field, alias, mayFeedByPart) && permit(i, field));
        if (column === undefined) continue;
        assigned.set(field, column);
        taken.add(column);
        if (placeFields.has(field) && isPlaceColumn(forms[column])) {
          for (const other of placeFields) {
            if (!assigned.has(other) && fields.includes(other) && permit(column, other)) assigned.set(other, column);
          }
        }
        break;
      }
    }
  }
  return assigned;
}
