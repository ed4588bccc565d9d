import { aliasKeys, firstMatch } from "./aliasPasses";
import { isOtherPersonColumn, withoutOtherPerson } from "./columnSubjects";
import { mayOwnColumnFeed } from "./headerAliases";
import { headerForm, type HeaderForm } from "./headerWords";

const fields = [...aliasKeys.keys()];

/** Whether the column holds another person's name, address, number or
 * date, which goes to the contact's notes under its header: a column of
 * another person whose other words name a field ("mitglied_kontoinhaber_ort",
 * "Telefon Assistent", "Manager's Name"), or none at all ("Partner",
 * "Beitragszahler"). Another person's account number or a record's owner
 * ("Kontoinhaber IBAN", "Contact owner") is none of these. */
export function isOtherPersonDetail(form: HeaderForm): boolean {
  if (!isOtherPersonColumn(form)) return false;
  const rest = withoutOtherPerson(form);
  if (rest === "") return !form.words.includes("owner");
  const restForm = headerForm(rest);
  return fields.some((field) => firstMatch(restForm, field, mayOwnColumnFeed) !== undefined);
}
