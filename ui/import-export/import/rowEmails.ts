import { cellValues } from "./cellValues";
import { mailboxTexts, parseMailbox } from "./mailbox";
import { sameName } from "./nameAndBirthday";
import type { RowRecord } from "./types";

export interface RowEmails {
  email?: string;
  /** The first name written with one of the row's addresses ("Anna Berg
   * <anna@example.de>"). */
  name?: string;
  /** The row's other values, for the notes. */
  further: string[];
}

/** The row's e-mail addresses, column by column in the order given and
 * address by address within a cell, each without the name written with
 * it, and without repeats that differ in letter case only. The first one
 * feeds the field; a value of a further column without "@" is no address
 * to write to and goes to the notes only, as does every value after the
 * one that feeds the field (with its name when that is another than the
 * row's). */
export function rowEmails(row: RowRecord, headers: readonly string[]): RowEmails {
  const values: string[] = [];
  const seen = new Set<string>();
  let email: string | undefined;
  let name: string | undefined;
  headers.forEach((header, column) => {
    for (const value of cellValues(row, header)) {
      for (const text of mailboxTexts(value)) {
        const mailbox = parseMailbox(text);
        const key = mailbox.address.toLowerCase();
        if (seen.has(key)) continue;
        seen.add(key);
        name ??= mailbox.name;
        if (email === undefined && (column === 0 || mailbox.address.includes("@"))) email = mailbox.address;
        else values.push(mailbox.name === undefined || name === undefined || sameName(mailbox.name, name) ? mailbox.address : text);
      }
    }
  });
  const result: RowEmails = { further: values };
  if (email !== undefined) result.email = email;
  if (name !== undefined) result.name = name;
  return result;
}
