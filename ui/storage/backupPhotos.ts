// The photo files that the daily backups name. A backup can bring back a
// contact that nothing else knows any more, so the photo clean-up keeps
// these files. The names of each backup are kept in a small file in the data
// folder by the backup's name and size, so that the clean-up reads a backup
// only once and not each of up to 240 files at every start.

import * as fs from "../bridge/fs";
import { isPlainObject, pauseForPage, stepSliceMs, type Database, type Pause } from "../model";
import { listBackupEntries } from "./backupFiles";
import { backupPath, backupsDir } from "./paths";
import { readSmallJson, writeSmallJson } from "./smallJsonFile";

export const backupPhotosFile = "backup-photos.json";

interface BackupPhotos {
  size: number;
  photos: string[];
}

/** Backup file name → its size and photo names. */
type Cache = Map<string, BackupPhotos>;

const avatarKey = '"avatarFile"';
/** Longer than any file name: a value past it names no photo file. */
const longestName = 4096;

/** The text of the JSON string that starts at `from` (its opening quote),
 * or nothing when there is none there or it is too long to be a name. */
function jsonStringAt(text: string, from: number): string | undefined {
  if (text[from] !== '"') return undefined;
  const end = Math.min(text.length, from + 2 * longestName);
  for (let i = from + 1; i < end; i++) {
    const unit = text[i];
    if (unit === "\\") i++;
    else if (unit === '"') {
      try {
        const value: unknown = JSON.parse(text.slice(from, i + 1));
        return typeof value === "string" ? value : undefined;
      } catch {
        return undefined;
      }
    }
  }
  return undefined;
}

function skipBlanks(text: string, from: number): number {
  while (from < text.length && /\s/.test(text[from])) from++;
  return from;
}

/** Every text value of a key "avatarFile" in a database file's text, each
 * once, found without parsing the file: a key is the only place where a
 * quoted word is followed by a colon, and a quotation mark inside a text is
 * always escaped. Scanned in slices, since a backup may hold 20 MB. */
export async function photoNamesInText(text: string, pause: Pause = pauseForPage): Promise<string[]> {
  const names = new Set<string>();
  let sliceStart = performance.now();
  for (let at = text.indexOf(avatarKey); at >= 0; at = text.indexOf(avatarKey, at + avatarKey.length)) {
    if (performance.now() - sliceStart >= stepSliceMs) {
      await pause();
      sliceStart = performance.now();
    }
    const colon = skipBlanks(text, at + avatarKey.length);
    if (text[colon] !== ":") continue;
    const name = jsonStringAt(text, skipBlanks(text, colon + 1));
    if (name) names.add(name);
  }
  return [...names];
}

function photosOf(db: Database): string[] {
  const names = new Set<string>();
  for (const contact of db.contacts) if (contact.avatarFile) names.add(contact.avatarFile);
  return [...names];
}

// The file holds each name once, in `names`, and each backup its photos as
// a bitset over that table in Base64: consecutive backups name mostly the
// same photos, and 40 backups of 30,000 photos each stay well under a MB.

function bitsetText(bits: Uint8Array): string {
  let binary = "";
  for (let i = 0; i < bits.length; i += 0x2000) binary += String.fromCharCode(...bits.subarray(i, i + 0x2000));
  return btoa(binary);
}

/** The names the bitset marks, or nothing when it is no bitset over the
 * table. */
function namesOfBitset(text: string, names: readonly string[]): string[] | undefined {
  let binary: string;
  try {
    binary = atob(text);
  } catch {
    return undefined;
  }
  if (binary.length !== Math.ceil(names.length / 8)) return undefined;
  const marked: string[] = [];
  for (let byte = 0; byte < binary.length; byte++) {
    const bits = binary.charCodeAt(byte);
    if (bits === 0) continue;
    for (let bit = 0; bit < 8; bit++) if (bits & (1 << bit)) marked.push(names[byte * 8 + bit]);
  }
  // Bits past the end of the table mark nothing that exists.
  return marked.every((name) => name !== undefined) ? marked : undefined;
}

/** The cache as its file holds it. A missing, unreadable or damaged file,
 * or a damaged entry of it, gives nothing for those backups: they are read
 * again. */
async function readCache(): Promise<Cache> {
  const cache: Cache = new Map();
  let value: unknown;
  try {
    value = await readSmallJson(backupPhotosFile);
  } catch (error) {
    console.error(`Datei ${backupPhotosFile} unlesbar:`, error);
    return cache;
  }
  if (!isPlainObject(value) || !Array.isArray(value.names) || !Array.isArray(value.backups)) return cache;
  const names = value.names;
  if (!names.every((name) => typeof name === "string")) return cache;
  for (const item of value.backups) {
    if (!isPlainObject(item) || typeof item.file !== "string" || !Number.isSafeInteger(item.size) || typeof item.photos !== "string") continue;
    const photos = namesOfBitset(item.photos, names as string[]);
    if (photos !== undefined) cache.set(item.file, { size: item.size as number, photos });
  }
  return cache;
}

/** Only a saving: a cache that cannot be written is made again later. */
async function writeCache(cache: Cache): Promise<void> {
  const index = new Map<string, number>();
  for (const { photos } of cache.values()) for (const name of photos) if (!index.has(name)) index.set(name, index.size);
  const bytes = Math.ceil(index.size / 8);
  const backups = [...cache].map(([file, { size, photos }]) => {
    const bits = new Uint8Array(bytes);
    for (const name of photos) {
      const at = index.get(name)!;
      bits[at >> 3] |= 1 << (at & 7);
    }
    return { file, size, photos: bitsetText(bits) };
  });
  try {
    await writeSmallJson(backupPhotosFile, { version: 1, names: [...index.keys()], backups });
  } catch (error) {
    console.error("Bildnamen der Sicherungen nicht gespeichert:", error);
  }
}

// The cache is read and written by one task at a time.
let cacheWork: Promise<unknown> = Promise.resolve();

function queued<T>(task: () => Promise<T>): Promise<T> {
  const run = cacheWork.then(task, task);
  cacheWork = run.catch(() => {});
  return run;
}

/** Notes the photos of a daily backup just written from this database, so
 * that the clean-up need not read it. Never fails. */
export function rememberBackupPhotos(name: string, db: Database): Promise<void> {
  return queued(async () => {
    try {
      const entry = (await listBackupEntries()).find((e) => e.name === name);
      if (entry === undefined) return;
      const cache = await readCache();
      cache.set(name, { size: entry.size, photos: photosOf(db) });
      await writeCache(cache);
    } catch (error) {
      console.error("Bildnamen der Sicherung nicht vermerkt:", error);
    }
  });
}

/** The backup's photo names, or nothing when it is gone meanwhile. */
async function readBackupPhotos(name: string): Promise<string[] | undefined> {
  const path = backupPath(name);
  try {
    return await photoNamesInText(await fs.readTextFile(path));
  } catch (error) {
    if (!(await fs.exists(path))) return undefined;
    throw error;
  }
}

/** The photo names of every daily backup: from the cache where a backup's
 * name and size match, else read from the backup and noted. Fails when the
 * folder or a backup cannot be read, since the clean-up then cannot know
 * what that backup would bring back. */
export function dailyBackupPhotoNames(): Promise<Set<string>> {
  return queued(async () => {
    const names = new Set<string>();
    if (!(await fs.exists(backupsDir))) return names;
    const cache = await readCache();
    const next: Cache = new Map();
    let changed = false;
    for (const { name, size } of await listBackupEntries()) {
      let known = cache.get(name);
      if (known === undefined || known.size !== size) {
        const photos = await readBackupPhotos(name);
        if (photos === undefined) continue;
        known = { size, photos };
        changed = true;
      }
      next.set(name, known);
      for (const photo of known.photos) names.add(photo);
    }
    // Backups thinned or removed leave the cache.
    if (changed || next.size !== cache.size) await writeCache(next);
    return names;
  });
}
