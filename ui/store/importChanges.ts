// Pure changes of the list import as the store takes them: the prepared
// commit's new contacts and fill-ins, and the settled conflicts.

import {
  draftsToContacts,
  fillInTargets,
  joinGroupsByName,
  newId,
  type Contact,
  type Database,
  type Enrichment,
  type NewContactDraft,
  type TempDraft,
  type WantedGroup,
} from "../model";
import { mergeIntoTarget } from "./contactMerge";
import type { ConflictResolution } from "./types";

interface NamedGroup extends WantedGroup {
  /** The stored contacts among those that join. */
  stored?: Set<string>;
}

/** Lower-cased group name → its first spelling and the contacts that join
 * the groups of that name. */
type NamedGroups = Map<string, NamedGroup>;

/** Lists the contact for the groups of the names, once for each. A new
 * contact's names come one after another, so a new contact already listed
 * for a name is its last one; a stored contact may come again later, with
 * another fill-in. */
function addNamed(named: NamedGroups, contactId: string, names: readonly string[] | undefined, stored: boolean): void {
  if (names === undefined) return;
  for (const typed of names) {
    const name = typed.trim();
    if (name === "") continue;
    const key = name.toLowerCase();
    let entry = named.get(key);
    if (entry === undefined) {
      entry = { name, contactIds: [] };
      named.set(key, entry);
    }
    if (stored) {
      entry.stored ??= new Set();
      if (entry.stored.has(contactId)) continue;
      entry.stored.add(contactId);
    } else if (entry.contactIds[entry.contactIds.length - 1] === contactId) {
      continue;
    }
    entry.contactIds.push(contactId);
  }
}

/** The groups that the new contacts name, with them. */
function groupsOfNewContacts(added: readonly NewContactDraft[]): NamedGroups {
  const named: NamedGroups = new Map();
  for (const { contact, groups } of added) addNamed(named, contact.id, groups, false);
  return named;
}

/** The new contacts at the end of the list; each that names a group ends in
 * exactly the named groups: being in no group yet, joining them is that. */
export function appendContacts(db: Database, added: readonly NewContactDraft[], now: string): Database {
  if (added.length === 0) return db;
  const withContacts: Database = { ...db, contacts: db.contacts.concat(added.map((item) => item.contact)) };
  return joinGroupsByName(withContacts, groupsOfNewContacts(added), now);
}

/** For each lower-cased group name that the enrichments name, the ids of the
 * members of the groups of that name. */
function membersByName(groups: Database["groups"], enrich: readonly Enrichment[]): Map<string, Set<string>> {
  const named = new Map<string, Set<string>>();
  for (const { source } of enrich) {
    for (const name of source.groups) {
      const key = name.trim().toLowerCase();
      if (key !== "" && !named.has(key)) named.set(key, new Set());
    }
  }
  if (named.size === 0) return named;
  for (const group of groups) {
    const members = named.get(group.name.toLowerCase());
    if (members !== undefined) for (const id of group.contactIds) members.add(id);
  }
  return named;
}

export interface ImportChange {
  /** The very database given when the import changes nothing. */
  db: Database;
  /** The stored contacts that gained a field, notes or a group. */
  enriched: number;
}

/** Appends the new contacts, fills in the enriched ones (nothing of them is
 * overwritten) and sets the memberships in one pass: a new contact gets
 * exactly its draft's groups, an enriched one joins its draft's groups and
 * leaves none. A stored contact that the import only confirms (no empty
 * field filled, no notes added, no group joined) stays as it is, its
 * `updatedAt` too. The fill-ins may come worked out already, from these
 * very stored contacts. */
export function commitImportChange(
  db: Database,
  added: readonly NewContactDraft[],
  enrich: readonly Enrichment[],
  now: string,
  filled: ReadonlyMap<string, Contact | null> = fillInTargets(db.contacts, enrich, now),
): ImportChange {
  let contacts: Contact[] | undefined;
  let replaced = 0;
  let changed = 0;
  for (const record of filled.values()) if (record !== null) changed++;
  for (let i = 0; replaced < changed && i < db.contacts.length; i++) {
    const record = filled.get(db.contacts[i].id);
    if (record === undefined || record === null) continue;
    contacts ??= db.contacts.slice();
    contacts[i] = record;
    replaced++;
  }

  // The new contacts first, then the stored ones that join a group they
  // are in none of.
  const named = groupsOfNewContacts(added);
  const joined = new Set<string>();
  const members = membersByName(db.groups, enrich);
  for (const { targetId, source } of enrich) {
    if (!filled.has(targetId)) continue;
    const names = source.groups.filter((name) => {
      const inGroup = members.get(name.trim().toLowerCase());
      return inGroup !== undefined && !inGroup.has(targetId);
    });
    if (names.length === 0) continue;
    addNamed(named, targetId, names, true);
    joined.add(targetId);
  }

  if (added.length > 0) contacts = (contacts ?? db.contacts).concat(added.map((item) => item.contact));
  const withContacts = contacts === undefined ? db : { ...db, contacts };
  let enriched = changed;
  for (const id of joined) if (filled.get(id) === null) enriched++;
  return { db: joinGroupsByName(withContacts, named, now), enriched };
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
