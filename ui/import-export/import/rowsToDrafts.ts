import type { ContactFields } from "../../store/types";
import { importFieldLabels } from "./headerAliases";
import { parseBirthdayCell, splitFullName } from "./nameAndBirthday";
import type { ColumnMapping, DraftRowsResult, ImportDraft, RowRecord } from "./types";

const maxUnnamedExamples = 3;

// Base letters only: "Jose" equals "José" and "anna" equals "Anna".
const baseLetters = new Intl.Collator(undefined, { sensitivity: "base" });

const archivedWords = new Set(["true", "ja", "1"]);

const optionalTextFields = ["street", "city", "zip", "country", "notes"] as const;

/** The last name from a whole name when the first name has a column of its
 * own: the whole name without the words that repeat the first name. */
function lastNameBeside(firstName: string, fullName: string): string {
  const words = fullName.split(/\s+/).filter((word) => word !== "");
  const rest = words.filter((word) => baseLetters.compare(word, firstName) !== 0);
  if (rest.length === 0) return "";
  if (rest.length < words.length) return rest.join(" ");
  return fullName;
}

/** The cell's trimmed text, or nothing when it is empty or unmapped. */
function cellValue(row: RowRecord, header: string | undefined): string | undefined {
  if (header === undefined) return undefined;
  const text = row.get(header)?.trim();
  return text === undefined || text === "" ? undefined : text;
}

/** Group names split at ";", ",", "|" and ":::" (Google's labels), trimmed,
 * without empty pieces or repeats, in order of first appearance. Google's
 * own labels, written "* myContacts" or "* starred", name no group. */
function splitGroups(text: string | undefined): string[] {
  if (text === undefined) return [];
  const names = new Set<string>();
  for (const piece of text.split(/:::|[;,|]/)) {
    const name = piece.trim();
    if (name !== "" && !name.startsWith("* ")) names.add(name);
  }
  return [...names];
}

/** Turns rows into drafts through the mapping, counting the rows that give
 * none. */
export function rowsToDrafts(rows: readonly RowRecord[], mapping: ColumnMapping): DraftRowsResult {
  const contacts: ImportDraft[] = [];
  const unnamedExamples: string[] = [];
  let skipped = 0;
  let unnamed = 0;

  // Each field's header, looked up once for all rows.
  const firstNameHeader = mapping.get("firstName");
  const lastNameHeader = mapping.get("lastName");
  const fullNameHeader = mapping.get("fullName");
  const emailHeader = mapping.get("email");
  const phoneHeader = mapping.get("phone");
  const mobileHeader = mapping.get("mobile");
  const companyHeader = mapping.get("company");
  const birthdayHeader = mapping.get("birthday");
  const archivedHeader = mapping.get("archived");
  const groupsHeader = mapping.get("groups");
  const optionalHeaders = optionalTextFields.map((field) => [field, mapping.get(field)] as const);

  for (const row of rows) {
    let firstName = cellValue(row, firstNameHeader) ?? "";
    let lastName = cellValue(row, lastNameHeader) ?? "";
    const fullName = cellValue(row, fullNameHeader);
    if (fullName !== undefined) {
      if (firstName === "" && lastName === "") ({ firstName, lastName } = splitFullName(fullName));
      else if (lastName === "") lastName = lastNameBeside(firstName, fullName);
    }

    const email = cellValue(row, emailHeader);
    const phone = cellValue(row, phoneHeader);
    const mobile = cellValue(row, mobileHeader);
    const company = cellValue(row, companyHeader);

    if (firstName === "" && lastName === "") {
      const example = company ?? email ?? phone ?? mobile;
      if (example === undefined) {
        skipped++;
      } else {
        unnamed++;
        if (unnamedExamples.length < maxUnnamedExamples) unnamedExamples.push(example);
      }
      continue;
    }

    const contact: ContactFields = { firstName, lastName, archived: false };
    if (email !== undefined) contact.email = email;
    if (phone !== undefined) contact.phone = phone;
    if (mobile !== undefined) contact.mobile = mobile;
    if (company !== undefined) contact.company = company;
    for (const [field, fieldHeader] of optionalHeaders) {
      const text = cellValue(row, fieldHeader);
      if (text !== undefined) contact[field] = text;
    }
    const birthday = parseBirthdayCell(cellValue(row, birthdayHeader));
    if (birthday !== undefined) contact.birthday = birthday;
    contact.archived = archivedWords.has(cellValue(row, archivedHeader)?.toLowerCase() ?? "");

    contacts.push({ contact, groups: splitGroups(cellValue(row, groupsHeader)) });
  }

  const mapped = [...mapping].map(([field, header]) => ({ label: importFieldLabels[field], header }));
  return { contacts, skipped, unnamed, unnamedExamples, mapped };
}
