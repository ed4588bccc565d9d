import { activeContactIds, activeMemberCount, countPhrase, type Contact, type Group, type GroupColor } from "../../model";
import type { GroupFields } from "../../store";

export const defaultGroupColor: GroupColor = "indigo";
export const nameRequiredText = "Name ist erforderlich.";

/** The group that saving under the typed name would merge into the edited
 * one, or null. This is the test the store's rename applies: nothing
 * happens for the unchanged name, and any other name meets the first other
 * group of that name in any letter case. */
export function mergeTarget(groups: readonly Group[], edited: Group, typed: string): Group | null {
  const name = typed.trim();
  if (name === "" || name === edited.name) return null;
  return namesake(groups, name, edited.id);
}

/** The first group, other than the one with `exceptId`, whose name equals
 * `name` in any letter case. */
export function namesake(groups: readonly Group[], name: string, exceptId?: string): Group | null {
  const key = name.trim().toLowerCase();
  if (key === "") return null;
  return groups.find((group) => group.id !== exceptId && group.name.toLowerCase() === key) ?? null;
}

/** The note above the description while saving would merge `other` in. */
export function mergeNote(other: Group, contacts: readonly Contact[]): string {
  const count = activeMemberCount(other, activeContactIds(contacts));
  return (
    `„${other.name}“ gibt es schon. Beim Speichern werden die beiden Gruppen zusammengelegt — ` +
    `${countPhrase(count, "Kontakt kommt", "Kontakte kommen")} dazu, und die andere Gruppe verschwindet. ` +
    "Rückgängig geht über die Leiste unten."
  );
}

/** A new group never merges: the store adds a second one under the name. */
export function namesakeNote(other: Group): string {
  return `„${other.name}“ gibt es schon. Beim Anlegen entsteht eine zweite Gruppe mit diesem Namen.`;
}

/** The form's result, or null when the name is empty after trimming. */
export function groupFields(name: string, description: string, color: GroupColor): GroupFields | null {
  const trimmedName = name.trim();
  if (trimmedName === "") return null;
  const trimmedDescription = description.trim();
  return trimmedDescription === ""
    ? { name: trimmedName, color }
    : { name: trimmedName, description: trimmedDescription, color };
}
