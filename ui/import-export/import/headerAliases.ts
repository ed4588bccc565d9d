import type { ImportField } from "./types";

/** The comparison form of a header or alias: lower case, without white
 * space, underscores, hyphens, full stops and parentheses. */
export function headerKey(text: string): string {
  return text.toLowerCase().replace(/[\s_\-.()]+/g, "");
}

/** Field → aliases, fields in mapping order, aliases in the order tried. */
export const headerAliases: readonly (readonly [ImportField, readonly string[]])[] = [
  ["email", ["email", "emailadresse", "e-mail", "mail"]],
  ["mobile", ["mobile", "handy", "mobil", "mobiltelefon"]],
  ["phone", ["phone", "telefon", "tel", "telephone", "rufnummer"]],
  ["firstName", ["firstName", "vorname", "givenname", "first"]],
  ["lastName", ["lastName", "nachname", "familyname", "surname", "last"]],
  ["fullName", ["fullname", "displayname", "name", "anzeigename"]],
  ["company", ["company", "firma", "organization", "organisation"]],
  ["street", ["street", "strasse", "straße", "address", "adresse"]],
  ["zip", ["zip", "plz", "postalcode", "postcode", "postleitzahl"]],
  ["city", ["city", "stadt", "ort"]],
  ["country", ["country", "land"]],
  ["birthday", ["birthday", "geburtstag", "geburtsdatum", "birthdate", "geb"]],
  ["groups", ["gruppen", "groups", "tags", "schlagworte", "kategorien", "labels"]],
  ["notes", ["notes", "notizen", "description", "bemerkung"]],
  ["archived", ["archived", "archiviert"]],
];

/** Too short to stand for their field inside a longer header (Telefax,
 * Gebäude). */
export const exactOnlyAliases: ReadonlySet<string> = new Set(["tel", "geb"]);

const nameFields: ReadonlySet<ImportField> = new Set(["firstName", "lastName", "fullName"]);

/** Name columns beside the whole name that are not it: the parts of a name
 * other than first and last name, and the name shown with an e-mail
 * address ("E-Mail: Angezeigter Name"). */
const notWholeNameKeys: ReadonlySet<string> = new Set(["nameprefix", "namesuffix", "nickname", "middlename", "weiterevornamen"]);

/** Columns about another person: an assistant's phone or name, a manager's
 * name ("Name des/der Vorgesetzten"). */
const otherPersonMarks = ["assistent", "assistant", "vorgesetzt", "manager"];

/** Whether a header may feed the field by a beginning or a part of its key
 * (an exact match is not asked). A column that says what kind another one
 * is ("E-mail 1 - Label", "Phone 1 - Type") holds group names at most;
 * phonetic spellings feed no phone (their key begins with "phone") and no
 * name; a formatted address holds the whole address in one, no street. */
export function mayFeedByPart(key: string, field: ImportField): boolean {
  if (key.endsWith("label") || key.endsWith("type")) return field === "groups";
  if (key.endsWith("formatted")) return false;
  if (key.startsWith("phonetic") && (field === "phone" || nameFields.has(field))) return false;
  if (field === "phone" || field === "fullName") {
    if (otherPersonMarks.some((mark) => key.includes(mark))) return false;
  }
  if (field === "fullName" && (notWholeNameKeys.has(key) || key.startsWith("email"))) return false;
  return true;
}

export const importFieldLabels: Readonly<Record<ImportField, string>> = {
  firstName: "Vorname",
  lastName: "Nachname",
  fullName: "Name",
  email: "E-Mail",
  phone: "Telefon",
  mobile: "Mobil",
  company: "Firma",
  street: "Straße",
  city: "Ort",
  zip: "PLZ",
  country: "Land",
  birthday: "Geburtstag",
  groups: "Gruppen",
  notes: "Notizen",
  archived: "Archiviert",
};
