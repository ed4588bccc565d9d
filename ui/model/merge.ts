import { compareGerman } from "./collation";
import { contactDetailFields } from "./contactFields";
import type { Contact, Group } from "./types";

// Helpers for merging contacts: the store's merge, the import planner and the
// merge review all build on them.

/** The contact fields that hold a text. */
export type ContactTextField = Exclude<keyof Contact, "archived">;

/** The fields that fillInMerge fills; notes are combined separately. */
export const fillInFields = Object.freeze(["firstName", "lastName", ...contactDetailFields, "avatarFile"] as const);

export type MergeFieldName = (typeof fillInFields)[number];

export interface MergeField {
  field: MergeFieldName;
  label: string;
}

export interface MergeRowCell {
  contactId: string;
  /** The contact's trimmed value, or the empty text. */
  value: string;
}

export interface MergeRow {
  field: MergeFieldName;
  label: string;
  /** One per contact, in the order of the contacts given. */
  cells: MergeRowCell[];
  /** More than one distinct value, ignoring letter case and blanks around. */
  conflict: boolean;
}

/** Field → id of the contact whose value is chosen. */
export type MergeChoices = Partial<Record<MergeFieldName, string>>;

/** Field → the text the merged contact takes; an empty text clears it. */
export type MergedValues = Partial<Record<MergeFieldName, string>> & { notes: string };

/** The fields a merge compares, in display order. */
export const mergeFieldTable: readonly MergeField[] = Object.freeze([
  { field: "firstName", label: "Vorname" },
  { field: "lastName", label: "Nachname" },
  { field: "email", label: "E-Mail" },
  { field: "phone", label: "Telefon" },
  { field: "mobile", label: "Mobil" },
  { field: "company", label: "Firma" },
  { field: "street", label: "Straße" },
  { field: "zip", label: "PLZ" },
  { field: "city", label: "Ort" },
  { field: "country", label: "Land" },
  { field: "birthday", label: "Geburtstag" },
  { field: "avatarFile", label: "Profilbild" },
]);

/** The notes choice that keeps the notes of all contacts. The others are a
 * contact id (keep its notes) and the empty text (no notes). */
export const bothNotesChoice = "__both__";

export function fieldValue(contact: Contact, field: ContactTextField): string {
  return (contact[field] ?? "").trim();
}

/** The texts without empty ones and without repeats, where texts equal after
 * trimming and lower-casing are one; the first spelling stays. */
export function distinctValues(texts: readonly string[]): string[] {
  const seen = new Set<string>();
  const result: string[] = [];
  for (const text of texts) {
    const key = text.trim().toLowerCase();
    if (key === "" || seen.has(key)) continue;
    seen.add(key);
    result.push(text);
  }
  return result;
}

function paragraphs(notes: string): string[] {
  return notes.split("\n\n").map((piece) => piece.trim());
}

/** The kept notes with the other notes appended as a new paragraph, unless
 * the kept notes already hold them. */
export function combineNotes(kept: string | undefined, other: string | undefined): string | undefined {
  const addition = (other ?? "").trim();
  if (addition === "") return kept;
  const base = (kept ?? "").trim();
  if (base === "") return addition;
  const present = new Set(paragraphs(base));
  // Compared paragraph by paragraph too, so that merging the same notes of
  // several paragraphs again (every re-import of one file) adds nothing.
  if (present.has(addition) || paragraphs(addition).every((piece) => piece === "" || present.has(piece))) {
    return base;
  }
  return base + "\n\n" + addition;
}

function isBlank(value: string | undefined): boolean {
  return value === undefined || value.trim() === "";
}

/** A copy of the kept contact whose empty fields take the other's values and
 * whose notes are combined with the other's; nothing is overwritten. */
export function fillInMerge(kept: Contact, other: Contact): Contact {
  const merged: Contact = { ...kept };
  for (const field of fillInFields) {
    const value = other[field];
    if (isBlank(merged[field]) && !isBlank(value)) merged[field] = value as string;
  }
  const notes = combineNotes(kept.notes, other.notes);
  if (notes === undefined) delete merged.notes;
  else merged.notes = notes;
  return merged;
}

/** Whether a fill-in left the contact as it was: every field it fills and
 * the notes hold the same texts. */
export function sameAfterFillIn(before: Contact, after: Contact): boolean {
  for (const field of fillInFields) if (before[field] !== after[field]) return false;
  return before.notes === after.notes;
}

/** One row per compared field that any of the contacts fills. */
export function mergeFieldRows(contacts: readonly Contact[]): MergeRow[] {
  const rows: MergeRow[] = [];
  for (const { field, label } of mergeFieldTable) {
    const cells = contacts.map((contact) => ({ contactId: contact.id, value: fieldValue(contact, field) }));
    const distinct = distinctValues(cells.map((cell) => cell.value));
    if (distinct.length === 0) continue;
    rows.push({ field, label, cells, conflict: distinct.length > 1 });
  }
  return rows;
}

/** Per field the primary contact where it has a value, else the first
 * contact that has one. */
export function defaultMergeChoices(contacts: readonly Contact[], primaryId: string): MergeChoices {
  const choices: MergeChoices = {};
  for (const row of mergeFieldRows(contacts)) {
    const primary = row.cells.find((cell) => cell.contactId === primaryId && cell.value !== "");
    const chosen = primary ?? row.cells.find((cell) => cell.value !== "");
    if (chosen !== undefined) choices[row.field] = chosen.contactId;
  }
  return choices;
}

/** The notes of all contacts, the primary's first, each distinct text once,
 * as paragraphs. */
export function allNotes(contacts: readonly Contact[], primaryId: string): string {
  const primary = contacts.filter((contact) => contact.id === primaryId);
  const others = contacts.filter((contact) => contact.id !== primaryId);
  const notes = [...primary, ...others].map((contact) => (contact.notes ?? "").trim());
  return distinctValues(notes).join("\n\n");
}

export function defaultNotesChoice(contacts: readonly Contact[]): string {
  const withNotes = contacts.filter((contact) => !isBlank(contact.notes));
  if (withNotes.length === 0) return "";
  if (withNotes.length === 1) return withNotes[0].id;
  return bothNotesChoice;
}

/** Names of the groups that hold any of the contacts, in German order. */
export function groupNamesOf(contacts: readonly Contact[], groups: readonly Group[]): string[] {
  const ids = new Set(contacts.map((contact) => contact.id));
  return groups
    .filter((group) => group.contactIds.some((id) => ids.has(id)))
    .map((group) => group.name)
    .sort(compareGerman);
}

export function hasNoConflicts(contacts: readonly Contact[]): boolean {
  return mergeFieldRows(contacts).every((row) => !row.conflict);
}

/** The texts the merged contact takes: per row the chosen contact's value
 * (empty when the choice names none of them), and the chosen notes. */
export function mergedValues(
  contacts: readonly Contact[],
  choices: MergeChoices,
  notesChoice: string,
  primaryId: string,
): MergedValues {
  const byId = new Map(contacts.map((contact) => [contact.id, contact] as const));
  const values: Partial<Record<MergeFieldName, string>> = {};
  for (const row of mergeFieldRows(contacts)) {
    const chosenId = choices[row.field];
    const chosen = chosenId === undefined ? undefined : byId.get(chosenId);
    values[row.field] = chosen === undefined ? "" : fieldValue(chosen, row.field);
  }
  let notes: string;
  if (notesChoice === bothNotesChoice) {
    notes = allNotes(contacts, primaryId);
  } else {
    const chosen = byId.get(notesChoice);
    notes = chosen === undefined ? "" : (chosen.notes ?? "").trim();
  }
  return { ...values, notes };
}
