// The import plan: which drafts become new contacts, which fill in stored
// contacts, which fold silently into another, which wait for the user, and
// which only confirm what is stored already.

import {
  fillInMerge,
  hasNoConflicts,
  sameAfterFillIn,
  type Contact,
  type DistinctPersonSet,
  type Enrichment,
  type Group,
  type ImportDraft,
  type TempDraft,
} from "../../model";
import { draftCases } from "./draftCases";
import { combineDrafts, draftsAsContacts, richestContact, tempDraftsOf, type CombinedDraft } from "./drafts";
import { storedHolder } from "./heldRows";
import { groupsToJoin, type GroupsToJoin } from "./joinedGroups";
import { StoredContactsIndex, temporaryIdStart } from "./storedIndex";
import type { ImportConflict, ImportPlan } from "./types";

export interface PlanOptions {
  /** The stored contacts' keys, kept from one plan to the next; brought in
   * line with the stored contacts here. */
  index?: StoredContactsIndex;
  /** The stored groups. Without them every group a draft names counts as
   * one to join. */
  groups?: readonly Group[];
}

/** Whether filling in the contact from the combined draft changes nothing:
 * no empty field filled, no notes added, no group joined. */
function onlyConfirms(target: Contact, combined: CombinedDraft, toJoin: GroupsToJoin): boolean {
  const filled = fillInMerge(target, combined.contact as unknown as Contact);
  return sameAfterFillIn(target, filled) && toJoin(target.id, combined.groups).length === 0;
}

function temporaryIdsOfSets(sets: readonly DistinctPersonSet[]): Set<string> {
  const ids = new Set<string>();
  for (const set of sets) for (const id of set) if (id.startsWith(temporaryIdStart)) ids.add(id);
  return ids;
}

export function planImport(
  stored: readonly Contact[],
  drafts: readonly ImportDraft[],
  distinctPersons: readonly DistinctPersonSet[],
  nowIso: string,
  options: PlanOptions = {},
): ImportPlan {
  const index = options.index ?? new StoredContactsIndex();
  index.sync(stored);
  const toJoin = groupsToJoin(options.groups);
  const setIds = temporaryIdsOfSets(distinctPersons);
  const temps = tempDraftsOf(drafts, { has: (id) => index.hasTemporaryId(id) || setIds.has(id) });
  const tempContacts = draftsAsContacts(temps, nowIso);

  // A row a stored contact holds field for field is that contact: it joins
  // no case, and at most brings groups.
  const placed = new Set<TempDraft>();
  const heldBy = new Map<Contact, ImportDraft[]>();
  const open: Contact[] = [];
  const tempOf = new Map<Contact, TempDraft>();
  tempContacts.forEach((contact, i) => {
    const holder = storedHolder(index, contact, temps[i].draft.groups, toJoin);
    if (holder === undefined) {
      open.push(contact);
      tempOf.set(contact, temps[i]);
      return;
    }
    placed.add(temps[i]);
    const held = heldBy.get(holder);
    if (held === undefined) heldBy.set(holder, [temps[i].draft]);
    else held.push(temps[i].draft);
  });

  const ready: ImportDraft[] = [];
  const enrichOf = new Map<string, Enrichment>();
  const confirmed = new Set<string>();
  const pending: ImportConflict[] = [];
  let collapsedCopies = 0;

  for (const { key, reason, contacts } of draftCases(index, open, distinctPersons)) {
    const caseDrafts: TempDraft[] = [];
    const caseStored: Contact[] = [];
    for (const contact of contacts) {
      const temp = tempOf.get(contact);
      if (temp === undefined) caseStored.push(contact);
      else caseDrafts.push(temp);
    }
    for (const temp of caseDrafts) placed.add(temp);

    if (!hasNoConflicts(contacts)) {
      pending.push({ key, reason, existingIds: caseStored.map((contact) => contact.id), drafts: caseDrafts, contacts });
      continue;
    }
    const combined = combineDrafts(caseDrafts.map((temp) => temp.draft));
    if (caseStored.length === 0) {
      ready.push(combined);
      collapsedCopies += caseDrafts.length - 1;
      continue;
    }
    const target = richestContact(caseStored);
    if (onlyConfirms(target, combined, toJoin)) {
      confirmed.add(target.id);
      continue;
    }
    enrichOf.set(target.id, { targetId: target.id, source: combined });
    collapsedCopies += caseDrafts.length;
  }

  for (const [holder, held] of heldBy) {
    const combined = combineDrafts(held);
    const { groups } = combined;
    if (toJoin(holder.id, groups).length === 0) {
      confirmed.add(holder.id);
      continue;
    }
    const enrichment = enrichOf.get(holder.id);
    if (enrichment === undefined) {
      enrichOf.set(holder.id, { targetId: holder.id, source: combined });
    } else {
      enrichment.source = { ...enrichment.source, groups: [...new Set([...enrichment.source.groups, ...groups])] };
    }
    collapsedCopies += held.length;
  }

  for (const temp of temps) if (!placed.has(temp)) ready.push(temp.draft);
  let unchanged = 0;
  for (const id of confirmed) if (!enrichOf.has(id)) unchanged++;
  return { ready, enrich: [...enrichOf.values()], pending, collapsedCopies, unchanged };
}
