import type { HeaderForm } from "./headerWords";
import { wholeNameOrder, type NameOrder } from "./nameHeaders";

// What a column is about, by the words of its header, where that differs
// from the field its words would name: another person's name or number,
// a chat handle or web page, an organisation's name.

/** Words of another person: held inside a word ("Beitragszahler",
 * "Erziehungsberechtigte", "mitglied_kontoinhaber_vorname"), at a word's
 * start ("Parent's Email", "Manager's Name"), or as the whole word
 * ("Partner", "Telefon Mutter"; not "Ansprechpartner" or "Muttersprache"). */
const otherPersonInside = [
  "kontoinhaber", "zahler", "payer", "erziehungsberechtigt", "sorgeberechtigt", "eltern", "ehepartner", "lebenspartner",
  "ehegatt", "vorgesetzt", "notfall", "assistent", "guardian", "spouse",
];
const otherPersonStarts = ["parent", "assistant", "manager", "emergency", "vormund"];
const otherPersonWords: ReadonlySet<string> = new Set([
  "partner", "partnerin", "vater", "mutter", "mother", "father", "asst", "owner", "holder", "ehefrau", "ehemann", "kontoinh",
]);
/** Another person's columns split over words: "Konto-Inhaber", "Account
 * Holder". */
const otherPersonKeys = ["kontoinhaber", "accountholder"];
/** Words that only join the other person to the rest of the header ("Name
 * des/der Vorgesetzten", "Erziehungsberechtigte(r) Telefon"). */
const joiningWords: ReadonlySet<string> = new Set([
  "des", "der", "die", "das", "dem", "den", "von", "vom", "zum", "zur", "of", "the", "s", "r", "n", "in", "konto", "inhaber", "account",
]);

function isOtherPersonWord(word: string): boolean {
  return (
    otherPersonWords.has(word) ||
    otherPersonInside.some((mark) => word.includes(mark)) ||
    otherPersonStarts.some((mark) => word.startsWith(mark))
  );
}

/** A column about someone other than the contact: an account holder or
 * payer, a parent or guardian, a spouse, an assistant or manager, an
 * emergency contact, a record's owner. */
export function isOtherPersonColumn(form: HeaderForm): boolean {
  return form.words.some(isOtherPersonWord) || otherPersonKeys.some((key) => form.key.includes(key));
}

/** The header's words without those that name the other person or join
 * them to the rest: "Telefon Assistent" → "Telefon", "Kontoinhaber" → "". */
export function withoutOtherPerson(form: HeaderForm): string {
  return form.words.filter((word) => !isOtherPersonWord(word) && !joiningWords.has(word)).join(" ");
}

/** Words of a chat handle, a messenger or a web address: "IMAddress",
 * "IM-Adresse", "Messenger ID", "Web Page", "Website URL", "Skype Name". */
const onlineWords: ReadonlySet<string> = new Set([
  "chat", "messenger", "instant", "web", "www", "url", "uri", "homepage", "internet", "online", "skype", "jabber",
  "xmpp", "icq", "msn", "aim", "sip", "social", "twitter", "facebook", "linkedin", "xing", "instagram",
]);
const onlineWordStarts = /^(?:web(?:seite|site|page|adress|auftritt)|homepage|internet|messenger|chat|skype|im(?:address|adress|handle|name|id|kennung))/;

/** "IM" as a word of its own is a chat handle when it stands alone or
 * before what names the handle ("IM Address", "IM 1 - Value"), and the
 * German "im" otherwise ("Gruppen im Verein"). */
const imHandleWords = /^(?:\d+|address|adresse|handle|name|id|kennung|service|label|value)$/;

export function isOnlineColumn(form: HeaderForm): boolean {
  const { words } = form;
  return words.some(
    (word, i) =>
      onlineWords.has(word) ||
      onlineWordStarts.test(word) ||
      (word === "im" && (words.length === 1 || imHandleWords.test(words[i + 1] ?? ""))),
  );
}

/** A word that names an e-mail address: "E-Mail", "Email2", "Mailadresse",
 * "Privatmail"; not "Mailing", "Mailbox" or "Voicemail". */
const emailWord = /mail(?:adresse|address|adr|s|\d+)?$/;

export function namesEmail(form: HeaderForm): boolean {
  return form.words.some((word) => emailWord.test(word) && !word.endsWith("voicemail"));
}

/** Marks of an organisation or of a thing that has a name but is no
 * person ("Firmenname", "Account Name", "Name des Unternehmens",
 * "Benutzername", "Straßenname"). */
const notPersonMarks = [
  "firma", "firmen", "company", "organisation", "organization", "unternehmen", "account", "employer", "arbeitgeber",
  "benutzer", "user", "login", "datei", "bank", "straße", "strasse", "street", "verein", "club", "gruppe", "group",
];

export function namesNoPerson(form: HeaderForm): boolean {
  return notPersonMarks.some((mark) => form.key.includes(mark));
}

/** What a header's words say of its column, worked out once for each
 * header: the alias passes ask it for every field and alias. */
export interface ColumnSubject {
  otherPerson: boolean;
  email: boolean;
  online: boolean;
  noPerson: boolean;
  /** The order of first and last name in a header that names both. */
  wholeName: NameOrder | undefined;
}

const subjects = new WeakMap<HeaderForm, ColumnSubject>();

export function columnSubject(form: HeaderForm): ColumnSubject {
  let subject = subjects.get(form);
  if (subject === undefined) {
    subject = {
      otherPerson: isOtherPersonColumn(form),
      email: namesEmail(form),
      online: isOnlineColumn(form),
      noPerson: namesNoPerson(form),
      wholeName: wholeNameOrder(form),
    };
    subjects.set(form, subject);
  }
  return subject;
}
