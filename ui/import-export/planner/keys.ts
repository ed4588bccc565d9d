// The comparison forms under which the planner looks for the same person:
// normalised names, e-mail addresses and phone numbers.

import type { Contact } from "../../model";
import type { NameParts, NamePartsMemo } from "./types";

const combiningMarks = /[\u0300-\u036f]/g;
const outsideNameAlphabet = /[^a-z0-9]/g;
const notPlainName = /[^a-z0-9]/;

/** "Müller" → "muller", "José-María" → "josemaria"; a ß is dropped, not
 * spelled out. */
export function normalizeNamePart(text: string): string {
  const lower = text.toLowerCase();
  // Most names are plain letters already; they need no decomposition.
  if (!notPlainName.test(lower)) return lower;
  return lower.normalize("NFD").replace(combiningMarks, "").replace(outsideNameAlphabet, "");
}

export function nameParts(memo: NamePartsMemo, contact: Contact): NameParts {
  let parts = memo.get(contact);
  if (parts === undefined) {
    parts = { first: normalizeNamePart(contact.firstName), last: normalizeNamePart(contact.lastName) };
    memo.set(contact, parts);
  }
  return parts;
}

/** "<last>|<first>"; "|" for a contact whose name normalises to nothing. */
export function nameKey(memo: NamePartsMemo, contact: Contact): string {
  const { first, last } = nameParts(memo, contact);
  return `${last}|${first}`;
}

/** The name key without a memo entry, for a contact whose parts are needed
 * once only. */
export function unmemoizedNameKey(contact: Contact): string {
  return `${normalizeNamePart(contact.lastName)}|${normalizeNamePart(contact.firstName)}`;
}

/** The key of a name that names nobody; it never forms a name candidate. */
export const emptyNameKey = "|";

export function emailKey(contact: Contact): string | undefined {
  const key = (contact.email ?? "").trim().toLowerCase();
  return key === "" ? undefined : key;
}

const notPhoneCharacter = /[^0-9+]/g;
const minimumPhoneDigits = 5;

/** "0049 170 1234567", "+49 170 1234567" and "0170/1234567" all give
 * "01701234567"; a number of fewer than five digits gives none. */
export function phoneKey(number: string | undefined): string | undefined {
  if (number === undefined || number === "") return undefined;
  let text = number.replace(notPhoneCharacter, "");
  if (text.lastIndexOf("+") > 0) {
    // A "+" counts only as the first character.
    text = (text.startsWith("+") ? "+" : "") + text.replaceAll("+", "");
  }
  if (text.startsWith("00")) text = "+" + text.slice(2);
  if (text.startsWith("+49")) text = "0" + text.slice(3);
  const digits = text.startsWith("+") ? text.length - 1 : text.length;
  return digits >= minimumPhoneDigits ? text : undefined;
}
