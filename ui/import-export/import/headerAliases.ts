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
  ["notes", ["notes", "notizen", "description", "bemerkung", "comments", "kommentar"]],
  ["archived", ["archived", "archiviert"]],
];

/** Too short to stand for their field inside a longer word (Telefax,
 * Gebäude): they match a header that equals them, or stand in it as a word
 * of their own beside words that say which column it is ("Tel. privat"). */
export const exactOnlyAliases: ReadonlySet<string> = new Set(["tel", "geb"]);

const numberFields: ReadonlySet<ImportField> = new Set(["phone", "mobile"]);
const addressFields: ReadonlySet<ImportField> = new Set(["street", "zip", "city", "country"]);

/** Name columns beside the whole name that are not it: the parts of a name
 * other than first and last name. */
const notWholeNameKeys: ReadonlySet<string> = new Set([
  "nameprefix", "namesuffix", "nickname", "middlename", "weiterevornamen", "spitzname", "screenname", "messengername",
]);

/** Columns about another person: an assistant's phone or name, a manager's
 * name ("Name des/der Vorgesetzten"). */
const otherPersonMarks = ["assistent", "assistant", "vorgesetzt", "manager"];
const otherPersonFields: ReadonlySet<ImportField> = new Set(["phone", "mobile", "fullName"]);

/** An e-mail column that says what kind its address is or whose name goes
 * with it ("E-Mail-Typ", "E-mail Display Name", "E-Mail: Angezeigter Name"). */
const mailDetailMarks = ["typ", "label", "name", "display", "angezeigt"];

/** Phone numbers of any kind; a fax or pager number feeds no field. */
const numberMarks = ["phone", "telefon", "mobil", "handy", "rufnummer"];
const notCalledMarks = ["fax", "pager"];
const mobileMarks = ["mobil", "handy"];

/** Address columns that hold no street, postcode, city or country: a post
 * office box, Google's extra address line, a state ("Bundesland/Kanton
 * privat", which holds "land"). */
const notAddressMarks = ["pobox", "postfach", "extended", "bundesland"];

/** Whether a header may feed the field by a beginning or a part of its key
 * (an exact match is not asked).
 * - A column that names an e-mail feeds the e-mail only, and not when it
 *   holds the address's kind or display name.
 * - A column that says what kind another one is ("Phone 1 - Type",
 *   "Telefon-Typ") holds group names at most; a formatted address holds
 *   the whole address in one, no street.
 * - Phonetic spellings feed nothing; phone columns feed the phone or the
 *   mobile number only ("Telefon mobil" the mobile one), fax and pager
 *   columns nothing.
 * - Another person's columns feed no name or number. */
export function mayFeedByPart(key: string, field: ImportField): boolean {
  if (key.includes("mail")) return field === "email" && !mailDetailMarks.some((mark) => key.includes(mark));
  if (key.endsWith("label") || key.endsWith("type") || key.endsWith("typ")) return field === "groups";
  if (key.endsWith("formatted") || key.startsWith("phonetic")) return false;
  if (notCalledMarks.some((mark) => key.includes(mark))) return false;
  if (key.startsWith("tel") || numberMarks.some((mark) => key.includes(mark))) {
    if (!numberFields.has(field)) return false;
    if (field === "phone" && mobileMarks.some((mark) => key.includes(mark))) return false;
  }
  if (otherPersonFields.has(field) && otherPersonMarks.some((mark) => key.includes(mark))) return false;
  if (field === "fullName" && notWholeNameKeys.has(key)) return false;
  if (addressFields.has(field) && notAddressMarks.some((mark) => key.includes(mark))) return false;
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
