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
