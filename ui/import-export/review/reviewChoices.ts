// The choices of the merge review apart from the components: the guidance
// line, the notes buttons and taking over a whole column.

import {
  bothNotesChoice,
  countPhrase,
  fieldValue,
  formatStoredTime,
  germanShortDate,
  type Contact,
  type MergeChoices,
  type MergeRow,
} from "../../model";

export function guidanceText(rows: readonly MergeRow[], recordCount: number): string {
  const conflicts = rows.filter((row) => row.conflict).length;
  if (conflicts === 0) return "Beide Einträge sagen dasselbe — du kannst sie bedenkenlos zusammenlegen.";
  const lines = countPhrase(conflicts, "Zeile", "Zeilen");
  return recordCount === 2
    ? `Gelb heißt: Hier steht in beiden Einträgen etwas anderes — ${lines}. Klick an, was bleiben soll.`
    : `Gelb heißt: Hier steht nicht überall etwas anderes — ${lines}. Klick an, was bleiben soll.`;
}

export function hasNotes(contact: Contact): boolean {
  return fieldValue(contact, "notes") !== "";
}

export interface NotesOption {
  /** "__both__", a record's id, or "" for no notes. */
  choice: string;
  label: string;
}

/** The notes buttons, in display order; none when no record has notes. */
export function notesOptions(contacts: readonly Contact[]): NotesOption[] {
  const withNotes = contacts.filter(hasNotes);
  if (withNotes.length === 0) return [];
  const several = withNotes.length > 1;
  const options: NotesOption[] = [];
  if (several) options.push({ choice: bothNotesChoice, label: "Beide untereinander behalten" });
  for (const contact of withNotes) {
    const name = fieldValue(contact, "firstName") || "diesem Eintrag";
    const date = several ? ` (${formatStoredTime(germanShortDate, contact.createdAt)})` : "";
    options.push({ choice: contact.id, label: `Nur von ${name}${date}` });
  }
  options.push({ choice: "", label: "Keine behalten" });
  return options;
}

/** Every row in which the record has a value chooses it; the notes choice
 * becomes the record when it has notes. */
export function takeColumn(
  rows: readonly MergeRow[],
  choices: MergeChoices,
  notesChoice: string,
  contact: Contact,
): { choices: MergeChoices; notesChoice: string } {
  const next: MergeChoices = { ...choices };
  for (const row of rows) {
    const cell = row.cells.find((candidate) => candidate.contactId === contact.id);
    if (cell !== undefined && cell.value !== "") next[row.field] = contact.id;
  }
  return { choices: next, notesChoice: hasNotes(contact) ? contact.id : notesChoice };
}

/** First and last name, trimmed, or "Ohne Namen". */
export function columnName(contact: Contact): string {
  const name = [fieldValue(contact, "firstName"), fieldValue(contact, "lastName")].filter((part) => part !== "").join(" ");
  return name === "" ? "Ohne Namen" : name;
}
