import { cellValue } from "./cellValues";
import { sameName, splitListedName } from "./nameAndBirthday";
import type { NameOrder } from "./nameHeaders";
import type { RowRecord } from "./types";

/** The columns a row's name is read from. */
export interface NameColumns {
  first: string | undefined;
  last: string | undefined;
  whole: string | undefined;
  /** The order in which the whole name's header says it holds the parts. */
  wholeOrder: NameOrder | undefined;
}

export interface RowName {
  firstName: string;
  lastName: string;
  /** The whole name gave a part of the name, or agrees with the parts the
   * row has. */
  wholeRead: boolean;
}

const nameWords = (text: string) => text.split(/[\s,]+/).filter((word) => word !== "");

/** The last name from a whole name when the first name has a column of its
 * own: the last name of "Berg, Anna" beside "Anna", else the whole name
 * without the words that repeat the first name. */
function lastNameBeside(firstName: string, fullName: string): string {
  if (fullName.split(",").length === 2) {
    const listed = splitListedName(fullName);
    if (sameName(listed.firstName, firstName)) return listed.lastName;
  }
  const words = fullName.split(/\s+/).filter((word) => word !== "");
  const rest = words.filter((word) => !sameName(word, firstName));
  if (rest.length === 0) return "";
  if (rest.length < words.length) return rest.join(" ");
  return fullName;
}

/** Legal forms and role words that mark a name written with an e-mail
 * address as an organisation's or a desk's, not a person's ("Vogel
 * Maschinenbau AG", "Info", "Team Vertrieb"). */
const organisationWord =
  /^(?:gmbh|mbh|ag|kg|kgaa|ohg|gbr|ug|se|ev|e\.v|eg|ltd|llc|inc|corp|plc|co|info|office|kontakt|contact|team|support|service|vertrieb|sales|buchhaltung|sekretariat|büro|buero|verwaltung|noreply|admin|newsletter|redaktion|praxis|kanzlei)\.?$/;

function isPersonName(name: string, company: string | undefined): boolean {
  if (company !== undefined && sameName(name, company)) return false;
  return !nameWords(name.replace(/[&+/()]/g, " ")).some((word) => organisationWord.test(word.toLowerCase()));
}

/** Whether every word of the whole name stands in the first or last name. */
function agrees(fullName: string, firstName: string, lastName: string): boolean {
  const parts = [...nameWords(firstName), ...nameWords(lastName)];
  return nameWords(fullName).every((word) => parts.some((part) => sameName(part, word)));
}

/** The row's first and last name: from their columns, what they lack from
 * the whole name, and without any of them from the name written with the
 * row's e-mail address, when that is a person's and not the company's. */
export function rowName(row: RowRecord, columns: NameColumns, emailName: string | undefined, company?: string): RowName {
  let firstName = cellValue(row, columns.first) ?? "";
  let lastName = cellValue(row, columns.last) ?? "";
  const fullName = cellValue(row, columns.whole);
  let wholeRead = false;
  if (fullName !== undefined) {
    if (firstName === "" && lastName === "") {
      ({ firstName, lastName } = splitListedName(fullName, columns.wholeOrder));
      wholeRead = true;
    } else if (lastName === "") {
      lastName = lastNameBeside(firstName, fullName);
      wholeRead = true;
    } else {
      wholeRead = agrees(fullName, firstName, lastName);
    }
  }
  if (firstName === "" && lastName === "" && emailName !== undefined && isPersonName(emailName, company)) {
    ({ firstName, lastName } = splitListedName(emailName));
  }
  return { firstName, lastName, wholeRead };
}
