// The planner as it was before it kept an index of the stored contacts:
// every plan grouped the whole address book. Tests hold the indexed planner
// to its results.

import { hasNoConflicts, type Contact, type DistinctPersonSet, type Enrichment, type ImportDraft, type TempDraft } from "../../../model";
import { dropKnownDistinct, duplicateCandidates } from "../candidates";
import { combineDrafts, draftsAsContacts, richestContact, tempDraftsOf } from "../drafts";
import type { DuplicateCandidate, ImportConflict } from "../types";
import { unionCandidates } from "../unionCandidates";

/** Every case of stored contacts and drafts together, those without a draft
 * included. */
export function referenceCases(
  stored: readonly Contact[],
  tempContacts: readonly Contact[],
  distinctPersons: readonly DistinctPersonSet[],
): DuplicateCandidate[] {
  return unionCandidates(dropKnownDistinct(duplicateCandidates(stored.concat(tempContacts)), distinctPersons));
}

export interface ReferencePlan {
  ready: ImportDraft[];
  enrich: Enrichment[];
  pending: ImportConflict[];
  collapsedCopies: number;
}

export function referencePlan(
  stored: readonly Contact[],
  drafts: readonly ImportDraft[],
  distinctPersons: readonly DistinctPersonSet[],
  nowIso: string,
): ReferencePlan {
  const taken = new Set(stored.map((contact) => contact.id));
  for (const set of distinctPersons) for (const id of set) taken.add(id);
  const temps = tempDraftsOf(drafts, taken);
  const tempContacts = draftsAsContacts(temps, nowIso);
  const tempOf = new Map<Contact, TempDraft>();
  tempContacts.forEach((contact, index) => tempOf.set(contact, temps[index]));

  const ready: ImportDraft[] = [];
  const enrich: Enrichment[] = [];
  const pending: ImportConflict[] = [];
  let collapsedCopies = 0;
  const placed = new Set<TempDraft>();

  for (const { key, reason, contacts } of referenceCases(stored, tempContacts, distinctPersons)) {
    const caseDrafts: TempDraft[] = [];
    const caseStored: Contact[] = [];
    for (const contact of contacts) {
      const temp = tempOf.get(contact);
      if (temp === undefined) caseStored.push(contact);
      else caseDrafts.push(temp);
    }
    if (caseDrafts.length === 0) continue;
    for (const temp of caseDrafts) placed.add(temp);

    if (!hasNoConflicts(contacts)) {
      pending.push({ key, reason, existingIds: caseStored.map((contact) => contact.id), drafts: caseDrafts, contacts });
      continue;
    }
    const combined = combineDrafts(caseDrafts.map((temp) => temp.draft));
    if (caseStored.length > 0) {
      enrich.push({ targetId: richestContact(caseStored).id, source: combined });
      collapsedCopies += caseDrafts.length;
    } else {
      ready.push(combined);
      collapsedCopies += caseDrafts.length - 1;
    }
  }

  for (const temp of temps) if (!placed.has(temp)) ready.push(temp.draft);
  return { ready, enrich, pending, collapsedCopies };
}
