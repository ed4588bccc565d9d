import type { ContactFields } from "../../model";
import { rowBirthday } from "./birthdayParts";
import { cellValue, cellValues } from "./cellValues";
import { importFieldLabels } from "./headerAliases";
import { headerForm } from "./headerWords";
import { headersRead } from "./mapColumns";
import { wholeNameOrder } from "./nameHeaders";
import { rowAddress } from "./rowAddress";
import { rowEmails } from "./rowEmails";
import { rowName, type NameColumns } from "./rowName";
import { numberEntries, pickNumbers, type NumberColumn, type NumberEntry } from "./rowNumbers";
import type { ColumnMapping, DraftRowsResult, ImportDraft, ImportField, MappedColumn, RowRecord } from "./types";

const maxUnnamedExamples = 3;

const archivedWords = new Set(["true", "ja", "1"]);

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

/** The values without repeats that differ in letter case only. */
function distinctIgnoringCase(values: string[]): string[] {
  if (values.length < 2) return values;
  const seen = new Set<string>();
  return values.filter((value) => {
    const key = value.toLowerCase();
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}

/** The notes of the file's column, then, as a paragraph of their own, one
 * line for each value that feeds no field. */
function notesWith(notes: string | undefined, further: readonly string[]): string | undefined {
  if (further.length === 0) return notes;
  const lines = further.join("\n");
  return notes === undefined ? lines : `${notes}\n\n${lines}`;
}

type NumberField = "phone" | "mobile";

/** The mapping's pairs of field label and header, for the columns that gave
 * a value (`valued`); a number's area code column stands before it. A
 * phone column whose kind the row names stands under each field it fed,
 * or under its own field when it fed none. */
function mappedColumns(
  mapping: ColumnMapping,
  kindsFed: ReadonlyMap<string, ReadonlySet<NumberField>>,
  valued: ReadonlySet<string>,
): MappedColumn[] {
  const numberHeaders = (field: NumberField): string[] => {
    const other: NumberField = field === "phone" ? "mobile" : "phone";
    const ownFeeds = (header: string) => kindsFed.get(header)?.has(field) ?? true;
    return [
      ...(mapping.columns.get(field) ?? []).filter(ownFeeds),
      ...(mapping.columns.get(other) ?? []).filter((header) => kindsFed.get(header)?.has(field) === true),
    ];
  };
  const mapped: MappedColumn[] = [];
  const add = (field: ImportField, headers: readonly string[]) => {
    for (const header of headers) {
      if (!valued.has(header)) continue;
      const area = field === "phone" || field === "mobile" ? mapping.areaCodes.get(header) : undefined;
      if (area !== undefined && valued.has(area)) mapped.push({ label: importFieldLabels[field], header: area });
      mapped.push({ label: importFieldLabels[field], header });
    }
  };
  for (const [field, headers] of mapping.columns) {
    if (field !== "phone" && field !== "mobile") {
      add(field, headers);
      if (field === "notes") add("notes", mapping.otherPersonColumns);
      continue;
    }
    if (field === "phone" && !mapping.columns.has("mobile")) add("mobile", numberHeaders("mobile"));
    add(field, numberHeaders(field));
    if (field === "mobile" && !mapping.columns.has("phone")) add("phone", numberHeaders("phone"));
  }
  if (!mapping.columns.has("notes")) add("notes", mapping.otherPersonColumns);
  return mapped;
}

/** The headers read that gave a value in some row of a draft, and those
 * that held values there without giving any: a birthday column counts as
 * giving only when it gave a birthday, a whole name only when it gave a
 * name or agreed with the row's (`readBy` holds those). `withValue` holds
 * the headers that held a value in some row of a draft. */
function valuedHeaders(
  mapping: ColumnMapping,
  withValue: ReadonlySet<string>,
  readBy: ReadonlySet<string>,
): { valued: Set<string>; passedOver: Set<string> } {
  const judged = new Set([...(mapping.columns.get("birthday") ?? []), ...(mapping.columns.get("fullName") ?? [])]);
  const valued = new Set(readBy);
  const passedOver = new Set<string>();
  for (const header of headersRead(mapping)) {
    if (readBy.has(header) || !withValue.has(header)) continue;
    if (judged.has(header)) passedOver.add(header);
    else valued.add(header);
  }
  return { valued, passedOver };
}

/** Rows turned into drafts one at a time, as they are read, and what they
 * gave once all are in. */
export interface DraftRowsReader {
  add(row: RowRecord): void;
  finish(): DraftRowsResult;
}

/** Turns rows into drafts through the mapping, counting the rows that give
 * none. A field fed by several columns takes the first value of the row;
 * a row's further e-mail addresses, numbers, companies and addresses go
 * into its notes. */
export function rowsToDrafts(rows: Iterable<RowRecord>, mapping: ColumnMapping): DraftRowsResult {
  const reader = draftRowsReader(mapping);
  for (const row of rows) reader.add(row);
  return reader.finish();
}

/** As `rowsToDrafts`, a row at a time: no row is kept once it is read. */
export function draftRowsReader(mapping: ColumnMapping): DraftRowsReader {
  const contacts: ImportDraft[] = [];
  const unnamedExamples: string[] = [];
  let skipped = 0;
  let unnamed = 0;

  // Each field's columns, looked up once for all rows.
  const firstOf = (field: ImportField) => mapping.columns.get(field)?.[0];
  const firstNameHeader = firstOf("firstName");
  const lastNameHeader = firstOf("lastName");
  const fullNameHeader = firstOf("fullName");
  const companyHeader = firstOf("company");
  const notesHeader = firstOf("notes");
  const parts = mapping.birthdayParts;
  const partHeaders = new Set(parts === undefined ? [] : [parts.year, parts.month, parts.day]);
  const birthdayHeader = mapping.columns.get("birthday")?.find((header) => !partHeaders.has(header));
  const archivedHeader = firstOf("archived");
  const groupsHeader = firstOf("groups");
  const emailHeaders = mapping.columns.get("email") ?? [];
  const numberColumns: NumberColumn[] = (["mobile", "phone"] as const).flatMap((field) =>
    (mapping.columns.get(field) ?? []).map((header) => {
      const kindHeader = mapping.numberKinds.get(header);
      const areaHeader = mapping.areaCodes.get(header);
      return {
        header,
        field,
        ...(kindHeader === undefined ? {} : { kindHeader }),
        ...(areaHeader === undefined ? {} : { areaHeader }),
      };
    }),
  );
  const kindsFed = new Map<string, Set<NumberField>>();
  const noteKinds = (entries: readonly NumberEntry[]) => {
    for (const { header, kind } of entries) {
      if (kind === "notCalled" || !mapping.numberKinds.has(header)) continue;
      const kinds = kindsFed.get(header) ?? new Set<NumberField>();
      kinds.add(kind);
      kindsFed.set(header, kinds);
    }
  };

  const nameColumns: NameColumns = {
    first: firstNameHeader,
    last: lastNameHeader,
    whole: fullNameHeader,
    wholeOrder: fullNameHeader === undefined ? undefined : wholeNameOrder(headerForm(fullNameHeader)),
  };

  // The birthday and whole-name columns that gave a value, and the columns
  // read that held one in some row of a draft; those still without one.
  const readBy = new Set<string>();
  const withValue = new Set<string>();
  let withoutValue = [...headersRead(mapping)];
  const noteValued = (row: RowRecord) => {
    if (withoutValue.length === 0) return;
    withoutValue = withoutValue.filter((header) => {
      if (cellValue(row, header) === undefined) return true;
      withValue.add(header);
      return false;
    });
  };

  const add = (row: RowRecord): void => {
    const companies = distinctIgnoringCase(cellValues(row, companyHeader));
    const [company] = companies;
    const { email, name: emailName, further: furtherEmails } = rowEmails(row, emailHeaders);
    const { firstName, lastName, wholeRead } = rowName(row, nameColumns, emailName, company);
    const entries = numberEntries(row, numberColumns);
    const { phone, mobile, further: furtherNumbers } = pickNumbers(entries);

    if (firstName === "" && lastName === "") {
      const example = company ?? email ?? phone ?? mobile;
      if (example === undefined) {
        skipped++;
      } else {
        unnamed++;
        if (unnamedExamples.length < maxUnnamedExamples) unnamedExamples.push(example);
      }
      return;
    }
    noteKinds(entries);
    noteValued(row);
    if (wholeRead && fullNameHeader !== undefined) readBy.add(fullNameHeader);

    const contact: ContactFields = { firstName, lastName, archived: false };
    if (email !== undefined) contact.email = email;
    if (phone !== undefined) contact.phone = phone;
    if (mobile !== undefined) contact.mobile = mobile;
    if (company !== undefined) contact.company = company;
    const { address, further: furtherAddresses } = rowAddress(row, mapping.addresses);
    Object.assign(contact, address);
    const further: string[] = [];
    for (const value of furtherEmails) further.push(`Weitere E-Mail: ${value}`);
    for (const value of furtherNumbers) further.push(`Weitere Telefonnummer: ${value}`);
    for (let i = 1; i < companies.length; i++) further.push(`Weitere Firma: ${companies[i]}`);
    for (const value of furtherAddresses) further.push(`Weitere Adresse: ${value}`);
    const { date: birthday, note: birthdayNote, readFrom } = rowBirthday(row, birthdayHeader, parts);
    for (const header of readFrom) readBy.add(header);
    if (birthdayNote !== undefined) further.push(`Geburtstag: ${birthdayNote}`);
    for (const header of mapping.otherPersonColumns) {
      const value = cellValue(row, header);
      if (value !== undefined) further.push(`${header}: ${value}`);
    }
    if (birthday !== undefined) contact.birthday = birthday;
    const notes = notesWith(cellValue(row, notesHeader), further);
    if (notes !== undefined) contact.notes = notes;
    contact.archived = archivedWords.has(cellValue(row, archivedHeader)?.toLowerCase() ?? "");

    contacts.push({ contact, groups: splitGroups(cellValue(row, groupsHeader)) });
  };

  const finish = (): DraftRowsResult => {
    const { valued, passedOver } = valuedHeaders(mapping, withValue, readBy);
    return { contacts, skipped, unnamed, unnamedExamples, mapped: mappedColumns(mapping, kindsFed, valued), passedOver };
  };
  return { add, finish };
}
