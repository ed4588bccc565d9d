import { recordsPerStep, runNow, type Contact, type Steps } from "../../model";
import { isMailLinkAddress } from "./bccMailto";

export interface ExportAddresses {
  /** Trimmed e-mail addresses, each once, in the order of their first
   * appearance; only those that can stand in a mail link. */
  addresses: string[];
  /** Contacts whose trimmed e-mail is empty or cannot stand in a mail link
   * (no "@", or a control character such as a line break). */
  withoutAddress: number;
}

export function exportAddresses(contacts: readonly Contact[]): ExportAddresses {
  return runNow(exportAddressesSteps(contacts));
}

/** `exportAddresses` as steps. */
export function* exportAddressesSteps(contacts: readonly Contact[]): Steps<ExportAddresses> {
  const seen = new Set<string>();
  const addresses: string[] = [];
  let withoutAddress = 0;
  let untilYield = recordsPerStep;
  for (const contact of contacts) {
    if (--untilYield === 0) {
      untilYield = recordsPerStep;
      yield;
    }
    const address = (contact.email ?? "").trim();
    if (!isMailLinkAddress(address)) {
      withoutAddress += 1;
    } else if (!seen.has(address)) {
      seen.add(address);
      addresses.push(address);
    }
  }
  return { addresses, withoutAddress };
}

/** The addresses as the copy button puts them on the clipboard. */
export function copiedAddresses(addresses: readonly string[]): string {
  return addresses.join("; ");
}
