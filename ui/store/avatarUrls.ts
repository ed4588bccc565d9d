// The photo display URLs in line with the contacts: the map that each kind
// of change leaves. avatarUrlKeeper.ts applies them to the store's.

import type { HistoryChange } from "../history";
import type { Contact, Database } from "../model";
import { findById } from "./records";

export type AvatarUrls = ReadonlyMap<string, string>;

/** Frees the URLs of `before` that `after` no longer holds. */
export function releaseDroppedUrls(before: AvatarUrls, after: AvatarUrls): void {
  if (before === after) return;
  const kept = new Set(after.values());
  for (const url of before.values()) if (!kept.has(url)) URL.revokeObjectURL(url);
}

/** The map after a merge: the target's entry shows the photo the merged
 * contact has, and the sources have none. */
export function carryAvatarUrl(
  urls: AvatarUrls,
  before: Database,
  after: Database,
  targetId: string,
  sourceIds: readonly string[],
): Map<string, string> {
  const map = new Map(urls);
  const merged = findById(after.contacts, targetId);
  const file = merged?.avatarFile;
  const ownFile = findById(before.contacts, targetId)?.avatarFile;
  if (!file) {
    map.delete(targetId);
  } else if (file !== ownFile) {
    const sources = new Set(sourceIds);
    const giver = before.contacts.find((contact) => sources.has(contact.id) && contact.avatarFile === file);
    const url = giver === undefined ? undefined : urls.get(giver.id);
    if (url === undefined) map.delete(targetId);
    else map.set(targetId, url);
  }
  for (const id of sourceIds) if (id !== targetId) map.delete(id);
  return map;
}

export interface PhotoRefresh {
  /** The map without the entries whose photo has gone or changed. */
  urls: Map<string, string>;
  /** Contact id and photo file of the photos to load. */
  load: [string, string][];
}

/** What a whole-database change means for the map: contacts that are gone
 * or whose photo changed lose their entry, and photos that came back or
 * changed are to be loaded. */
export function refreshAvatarUrls(urls: AvatarUrls, before: Database, after: Database): PhotoRefresh {
  const previous = new Map<string, string | undefined>();
  for (const contact of before.contacts) previous.set(contact.id, contact.avatarFile);
  const map = new Map(urls);
  const load: [string, string][] = [];
  for (const contact of after.contacts) {
    const had = previous.has(contact.id);
    const file = contact.avatarFile;
    if (had && previous.get(contact.id) === file) {
      previous.delete(contact.id);
      continue;
    }
    previous.delete(contact.id);
    map.delete(contact.id);
    if (file) load.push([contact.id, file]);
  }
  for (const id of previous.keys()) map.delete(id);
  return { urls: map, load };
}

/** `refreshAvatarUrls` of a change whose difference is known: only the
 * contacts in it can have lost or changed their photo. */
export function refreshAvatarUrlsByChanges(urls: AvatarUrls, changes: readonly HistoryChange[]): PhotoRefresh {
  const map = new Map(urls);
  const load: [string, string][] = [];
  for (const change of changes) {
    if (change.kind !== "contact") continue;
    const before = change.before as Contact | null;
    const after = change.after as Contact | null;
    if (before !== null && after !== null && before.avatarFile === after.avatarFile) continue;
    map.delete(change.id);
    if (after?.avatarFile) load.push([change.id, after.avatarFile]);
  }
  return { urls: map, load };
}

let lastFiles: { contacts: readonly Contact[]; files: Map<string, string | undefined> } | null = null;

/** Contact id → photo file name; kept for the last contacts list, since the
 * photos of a start arrive in many batches over the same contacts. */
function photoFiles(contacts: readonly Contact[]): ReadonlyMap<string, string | undefined> {
  if (lastFiles?.contacts !== contacts) {
    const files = new Map<string, string | undefined>();
    for (const contact of contacts) files.set(contact.id, contact.avatarFile);
    lastFiles = { contacts, files };
  }
  return lastFiles.files;
}

/** The loaded URLs that still fit the contacts: each only when its contact
 * still has that photo and no entry yet. The rest are freed. */
export function placeLoadedUrls(
  urls: AvatarUrls,
  contacts: readonly Contact[],
  loaded: readonly [string, string, string | undefined][],
): Map<string, string> | null {
  if (loaded.length === 0) return null;
  const files = photoFiles(contacts);
  let map: Map<string, string> | null = null;
  for (const [id, file, url] of loaded) {
    if (url === undefined) continue;
    if (files.get(id) !== file || (map ?? urls).has(id)) {
      URL.revokeObjectURL(url);
      continue;
    }
    map ??= new Map(urls);
    map.set(id, url);
  }
  return map;
}
