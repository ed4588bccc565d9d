// The import plan: which drafts become new contacts, which fill in stored
// contacts, which fold silently into another, and which wait for the user.

import { hasNoConflicts, type Contact, type DistinctPersonSet } from "../../model";
import type { Enrichment, ImportDraft, TempDraft } from "../../store";
import { dropKnownDistinct, duplicateCandidates } from "./candidates";
import { combineDrafts, draftsAsContacts, richestContact, tempDraftsOf } from "./drafts";
import type { ImportConflict, ImportPlan } from "./types";
import { unionCandidates } from "./unionCandidates";

export function planImport(
  stored: readonly Contact[],
  drafts: readonly ImportDraft[],
  distinctPersons: readonly DistinctPersonSet[],
  nowIso: string,
): ImportPlan {
  const taken = new Set(stored.map((contact) => contact.id));
  for (const set of distinctPersons) for (const id of set) taken.add(id);
  const temps = tempDraftsOf(drafts, taken);
  const tempContacts = draftsAsContacts(temps, nowIso);
  const tempOf = new Map<Contact, TempDraft>();
  tempContacts.forEach((contact, index) => tempOf.set(contact, temps[index]));

  const candidates = duplicateCandidates(stored.concat(tempContacts));
  const cases = unionCandidates(dropKnownDistinct(candidates, distinctPersons));

  const ready: ImportDraft[] = [];
  const enrich: Enrichment[] = [];
  const pending: ImportConflict[] = [];
  let collapsedCopies = 0;
  const placed = new Set<TempDraft>();

  for (const { key, reason, contacts } of cases) {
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
