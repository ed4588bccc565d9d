import type { Contact } from "../../model";
import { contactDisplayName, hasAddressBlock } from "./addressBlock";

/** How many of the contacts without an address the dialog names; the rest
 * are counted. */
export const leftOutNamed = 3;

export interface MailMergeList {
  /** The contacts with an address block, in order. */
  withBlock: Contact[];
  /** The names of the first contacts without one: all of them when naming
   * them costs no more than counting the last. */
  leftOutNames: string[];
  /** How many contacts have no address block. */
  leftOutCount: number;
}

export function mailMergeList(contacts: readonly Contact[]): MailMergeList {
  const withBlock: Contact[] = [];
  const leftOutNames: string[] = [];
  let leftOutCount = 0;
  for (const contact of contacts) {
    if (hasAddressBlock(contact)) {
      withBlock.push(contact);
      continue;
    }
    if (leftOutCount <= leftOutNamed) leftOutNames.push(contactDisplayName(contact));
    leftOutCount++;
  }
  if (leftOutCount > leftOutNamed + 1) leftOutNames.length = leftOutNamed;
  return { withBlock, leftOutNames, leftOutCount };
}

const count = new Intl.NumberFormat("de-DE");

/** "Ohne Adresse und deshalb nicht dabei: A, B, C und 1.234 weitere"; null
 * when every contact has an address. */
export function leftOutLine({ leftOutNames, leftOutCount }: MailMergeList): string | null {
  if (leftOutCount === 0) return null;
  const rest = leftOutCount - leftOutNames.length;
  const named = leftOutNames.join(", ");
  return `Ohne Adresse und deshalb nicht dabei: ${named}${rest > 0 ? ` und ${count.format(rest)} weitere` : ""}`;
}
