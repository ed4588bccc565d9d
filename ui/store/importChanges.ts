// Pure changes of the list import: new contacts, fill-ins of stored ones,
// and the settled conflicts.

import { fillInMerge, newId, setGroupMemberships, type Contact, type Database, type MembershipAssignment } from "../model";
import { mergeIntoTarget } from "./contactMerge";
import { namesAny, newContact } from "./contactChanges";
import type { ConflictResolution, ContactFields, Enrichment, TempDraft } from "./types";

export interface NewContactDraft {
  contact: Contact;
  groups?: readonly string[];
}

/** Each draft's contact with a new id, in order. */
export function draftsToContacts(
  drafts: readonly { contact: ContactFields; groups?: readonly string[] }[],
  now: string,
  idFor: (index: number) => string = () => newId(),
): NewContactDraft[] {
  return drafts.map((draft, index) => ({ contact: newContact(draft.contact, idFor(index), now), groups: draft.groups }));
}

/** Exactly the named groups for each new contact that names any. */
function groupsOfNewContacts(added: readonly NewContactDraft[]): MembershipAssignment[] {
  const assignments: MembershipAssignment[] = [];
  for (const item of added) {
    if (namesAny(item.groups)) assignments.push({ contactId: item.contact.id, names: item.groups });
  }
  return assignments;
}

/** The new contacts at the end of the list; each that names a group ends in
 * exactly the named groups. */
export function appendContacts(db: Database, added: readonly NewContactDraft[], now: string): Database {
  if (added.length === 0) return db;
  const withContacts: Database = { ...db, contacts: db.contacts.concat(added.map((item) => item.contact)) };
  return setGroupMemberships(withContacts, groupsOfNewContacts(added), now);
}

/** Appends the new contacts, fills in the enriched ones (nothing of them is
 * overwritten) and sets the memberships in one pass: a new contact gets
 * exactly its draft's groups, an enriched one joins its draft's groups and
 * leaves none. */
export function commitImportChange(
  db: Database,
  added: readonly NewContactDraft[],
  enrich: readonly Enrichment[],
  now: string,
): Database {
  const contacts = db.contacts.concat(added.map((item) => item.contact));

  const fillIns = new Map<string, Enrichment[]>();
  for (const enrichment of enrich) {
    const list = fillIns.get(enrichment.targetId);
    if (list === undefined) fillIns.set(enrichment.targetId, [enrichment]);
    else list.push(enrichment);
  }
  const stored = db.contacts.length;
  const enrichedIds = new Set<string>();
  for (let i = 0; i < stored; i++) {
    const list = fillIns.get(contacts[i].id);
    if (list === undefined) continue;
    let contact: Contact = { ...contacts[i], updatedAt: now };
    for (const { source } of list) contact = fillInMerge(contact, source.contact as unknown as Contact);
    contacts[i] = contact;
    enrichedIds.add(contact.id);
  }

  const assignments = groupsOfNewContacts(added);
  for (const { targetId, source } of enrich) {
    if (enrichedIds.has(targetId) && namesAny(source.groups)) {
      assignments.push({ contactId: targetId, names: source.groups, addOnly: true });
    }
  }
  return setGroupMemberships({ ...db, contacts }, assignments, now);
}

export interface ConflictChange {
  db: Database;
  /** The merge's target and sources with the drafts' new ids; for a merge
   * only. */
  merge?: { targetId: string; sourceIds: string[] };
}

/** The drafts become contacts with new ids (temporary ids in the resolution
 * stand for them), then the merge or the set of distinct people. */
export function resolveConflictChange(
  db: Database,
  drafts: readonly TempDraft[],
  resolution: ConflictResolution,
  now: string,
  idFor: (index: number) => string = () => newId(),
): ConflictChange {
  const ids = new Map<string, string>();
  const added = draftsToContacts(
    drafts.map((temp) => temp.draft),
    now,
    (index) => {
      const id = idFor(index);
      ids.set(drafts[index].tempId, id);
      return id;
    },
  );
  const real = (id: string): string => ids.get(id) ?? id;
  const withDrafts = appendContacts(db, added, now);

  if (resolution.kind === "merge") {
    const targetId = real(resolution.targetId);
    const sourceIds = resolution.sourceIds.map(real).filter((id) => id !== targetId);
    return {
      db: mergeIntoTarget(withDrafts, targetId, sourceIds, resolution.overrides, now),
      merge: { targetId, sourceIds },
    };
  }

  const people = new Set(resolution.existingIds.map(real));
  for (const item of added) people.add(item.contact.id);
  // Plain code-unit order, as the import planner compares these sets.
  const set = [...people].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  if (set.length < 2) return { db: withDrafts };
  return { db: { ...withDrafts, distinctPersons: [...withDrafts.distinctPersons, set] } };
}
