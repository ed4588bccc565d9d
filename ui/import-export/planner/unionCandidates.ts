// Joining overlapping candidates into disjoint cases, one per person.

import type { Contact } from "../../model";
import type { DuplicateCandidate } from "./types";

interface OpenCase extends DuplicateCandidate {
  joined: boolean;
}

/** Candidates that share a contact become one case, which keeps the key and
 * reason of the earliest; every contact ends in at most one case. */
export function unionCandidates(candidates: readonly DuplicateCandidate[]): DuplicateCandidate[] {
  const cases: OpenCase[] = [];
  // By the contact itself rather than its id, so that a stored id that looks
  // like a draft's temporary id cannot tie two records together.
  const caseOf = new Map<Contact, OpenCase>();

  for (const candidate of candidates) {
    const met = new Set<OpenCase>();
    for (const contact of candidate.contacts) {
      const home = caseOf.get(contact);
      if (home !== undefined) met.add(home);
    }
    if (met.size === 0) {
      const { key, reason } = candidate;
      const opened: OpenCase = { key, reason, contacts: [...candidate.contacts], joined: false };
      cases.push(opened);
      for (const contact of candidate.contacts) caseOf.set(contact, opened);
      continue;
    }
    const [target, ...others] = met;
    for (const other of others) {
      for (const contact of other.contacts) {
        target.contacts.push(contact);
        caseOf.set(contact, target);
      }
      other.joined = true;
    }
    for (const contact of candidate.contacts) {
      if (caseOf.has(contact)) continue;
      target.contacts.push(contact);
      caseOf.set(contact, target);
    }
  }

  return cases.filter((open) => !open.joined).map(({ key, reason, contacts }) => ({ key, reason, contacts }));
}
