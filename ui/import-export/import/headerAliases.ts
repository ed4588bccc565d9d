import { columnSubject } from "./columnSubjects";
import type { HeaderForm } from "./headerWords";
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
  ["phone", ["phone", "telefon", "tel", "telephone", "rufnummer", "festnetz", "landline"]],
  ["firstName", ["firstName", "vorname", "givenname", "first", "rufname"]],
  ["lastName", ["lastName", "nachname", "familyname", "surname", "last", "familienname", "zuname"]],
  ["fullName", ["fullname", "displayname", "name", "anzeigename", "ansprechpartner", "kontaktperson"]],
  ["company", ["company", "firma", "organization", "organisation", "firmenname", "unternehmen", "accountname", "arbeitgeber", "employer"]],
  ["street", ["street", "strasse", "straße", "address", "adresse", "anschrift", "str"]],
  ["zip", ["zip", "plz", "postalcode", "postcode", "postleitzahl"]],
  ["city", ["city", "stadt", "ort"]],
  ["country", ["country", "land"]],
  ["birthday", ["birthday", "geburtstag", "geburtsdatum", "birthdate", "geb"]],
  ["groups", ["gruppen", "groups", "tags", "schlagworte", "kategorien", "labels"]],
  ["notes", ["notes", "notizen", "description", "bemerkung", "comments", "kommentar", "note", "notiz", "anmerkung"]],
  ["archived", ["archived", "archiviert"]],
];

/** Too short to stand for their field inside a longer word (Telefax,
 * Gebäude, Struktur): they match a header that equals them, or stand in it
 * as a word of their own beside words that say which column it is ("Tel.
 * privat", "Str. + Nr."). */
export const exactOnlyAliases: ReadonlySet<string> = new Set(["tel", "geb", "str"]);

const numberFields: ReadonlySet<ImportField> = new Set(["phone", "mobile"]);
const nameFields: ReadonlySet<ImportField> = new Set(["firstName", "lastName", "fullName"]);
const addressFields: ReadonlySet<ImportField> = new Set(["street", "zip", "city", "country"]);

/** Name columns beside the whole name that are not it: the parts of a name
 * other than first and last name. */
const notWholeNameKeys: ReadonlySet<string> = new Set([
  "nameprefix", "namesuffix", "nickname", "middlename", "weiterevornamen", "spitzname", "screenname", "messengername",
]);

/** An e-mail column that says what kind its address is or whose name goes
 * with it ("E-Mail-Typ", "E-mail Display Name", "E-Mail: Angezeigter Name"). */
const mailDetailMarks = ["typ", "label", "name", "display", "angezeigt"];

/** Phone numbers of any kind; a fax or pager number feeds no field. */
const numberMarks = ["phone", "telefon", "mobil", "handy", "rufnummer", "festnetz", "landline"];
const notCalledMarks = ["fax", "pager"];
const mobileMarks = ["mobil", "handy"];

/** Address columns that hold no street, postcode, city or country: a post
 * office box, Google's extra address line, a state ("Bundesland/Kanton
 * privat", which holds "land"). */
const notAddressMarks = ["pobox", "postfach", "extended", "bundesland"];

/** Whether a header may feed the field by a beginning or a part of its key
 * (an exact match is not asked).
 * - Another person's columns feed no field of the contact.
 * - A column that names an e-mail feeds the e-mail only, and not when it
 *   holds the address's kind or display name; no other column feeds it
 *   ("Voicemail", "Mailing Street"), and a chat handle or a web address
 *   feeds nothing.
 * - A column that says what kind another one is ("Phone 1 - Type",
 *   "Telefon-Typ") holds group names at most; a formatted address holds
 *   the whole address in one, no street.
 * - Phonetic spellings feed nothing; phone columns feed the phone or the
 *   mobile number only ("Telefon mobil" the mobile one), fax and pager
 *   columns nothing.
 * - A column of first and last name together is a whole name; the name of
 *   an organisation or of a thing is none. */
export function mayFeedByPart(form: HeaderForm, field: ImportField): boolean {
  return !columnSubject(form).otherPerson && mayOwnColumnFeed(form, field);
}

/** Whether a header may feed the field by a beginning or a part of its key
 * if it were the contact's own: mayFeedByPart without the test for another
 * person. */
export function mayOwnColumnFeed(form: HeaderForm, field: ImportField): boolean {
  const { key } = form;
  const subject = columnSubject(form);
  if (subject.email) return field === "email" && !mailDetailMarks.some((mark) => key.includes(mark));
  if (field === "email" || subject.online) return false;
  if (key.endsWith("label") || key.endsWith("type") || key.endsWith("typ")) return field === "groups";
  if (key.endsWith("formatted") || key.startsWith("phonetic")) return false;
  if (notCalledMarks.some((mark) => key.includes(mark))) return false;
  if (key.startsWith("tel") || numberMarks.some((mark) => key.includes(mark))) {
    if (!numberFields.has(field)) return false;
    if (field === "phone" && mobileMarks.some((mark) => key.includes(mark))) return false;
  }
  if (nameFields.has(field)) {
    if (subject.wholeName !== undefined) return field === "fullName";
    if (subject.noPerson) return false;
  }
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
