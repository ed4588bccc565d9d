// The contact form's rules, apart from its looks: the texts it starts from,
// the fields it hands over, the group names typed into it.

import { colorClasses, colorForName, contactDetailFields, nameText, optionalText, type Contact, type ContactFields, type Group } from "../model";

/** The result's photo: untouched, removed, or a newly chosen JPEG. */
export type PhotoChange = { kind: "unchanged" } | { kind: "removed" } | { kind: "new"; dataUrl: string };

export const optionalFieldNames = [...contactDetailFields, "notes"] as const;

export type OptionalFieldName = (typeof optionalFieldNames)[number];
export type FormFieldName = "firstName" | "lastName" | OptionalFieldName;

/** One text per field, as typed. */
export type ContactFormTexts = Record<FormFieldName, string>;

export const missingNameMessage = "Vor- oder Nachname angeben.";
export const invalidEmailMessage = "Gib eine gültige E-Mail-Adresse ein, z. B. name@beispiel.de.";
export const incompleteDateMessage = "Gib das Datum vollständig ein: Tag, Monat und Jahr.";

export function initialTexts(contact?: Contact): ContactFormTexts {
  const texts = { firstName: contact?.firstName ?? "", lastName: contact?.lastName ?? "" } as ContactFormTexts;
  for (const name of optionalFieldNames) texts[name] = contact?.[name] ?? "";
  return texts;
}

export function hasName(texts: ContactFormTexts): boolean {
  return texts.firstName.trim() !== "" || texts.lastName.trim() !== "";
}

/** Every field trimmed; an optional one that is left empty is absent, so the
 * update clears it. */
export function fieldsFromTexts(texts: ContactFormTexts, archived: boolean): ContactFields {
  const fields: ContactFields = { firstName: nameText(texts.firstName), lastName: nameText(texts.lastName), archived };
  for (const name of optionalFieldNames) {
    const value = optionalText(texts[name]);
    if (value !== undefined) fields[name] = value;
  }
  return fields;
}

function sameLetters(a: string, b: string): boolean {
  return a.toLowerCase() === b.toLowerCase();
}

/** The names after committing the typed text: a known group's own spelling
 * wins, and a name already listed in any letter case is not added again. */
export function commitGroupName(names: readonly string[], typed: string, knownGroups: readonly Group[]): readonly string[] {
  const text = typed.trim();
  if (text === "") return names;
  const known = knownGroups.find((group) => sameLetters(group.name, text));
  const name = known?.name ?? text;
  return names.some((listed) => sameLetters(listed, name)) ? names : [...names, name];
}

/** The names handed over on submit: a typed, uncommitted text counts too,
 * unless the list holds it in exactly that spelling. */
export function namesToHandOver(names: readonly string[], typed: string): string[] {
  const text = typed.trim();
  return text !== "" && !names.includes(text) ? [...names, text] : names.slice();
}

/** The known groups' names that the list does not hold in exactly that
 * spelling, each once, in the order of the groups. */
export function groupSuggestions(knownGroups: readonly Group[], names: readonly string[]): string[] {
  const listed = new Set(names);
  const offered = new Set<string>();
  for (const group of knownGroups) if (!listed.has(group.name)) offered.add(group.name);
  return [...offered];
}

/** The colour of the first known group of that name in any letter case, else
 * the colour a group made for the name gets: its bg and text classes. */
export function groupChipColor(name: string, knownGroups: readonly Group[] = []): string {
  const known = knownGroups.find((group) => sameLetters(group.name, name));
  const classes = colorClasses(known?.color ?? colorForName(name));
  return `${classes.bg} ${classes.text}`;
}
