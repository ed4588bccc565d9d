// Contact photos, one file per saved photo in "avatars". Nothing here
// changes the database: callers record the returned name in the contact.

import * as fs from "../bridge/fs";
import type { Contact } from "../model/types";
import { dataUrlBytes } from "./dataUrl";
import { readUnnamedSince, sameDates, unnamedPhotoGraceMs, writeUnnamedSince, type UnnamedSince } from "./unnamedPhotos";

export const avatarsDir = "avatars";

const unsafeNameMessage = "Ungültiger Dateiname";

export function avatarPath(name: string): string {
  return `${avatarsDir}/${name}`;
}

export async function ensureAvatarDir(): Promise<void> {
  if (!(await fs.exists(avatarsDir))) await fs.mkdir(avatarsDir, { recursive: true });
}

const unsafeIdCharacters = /[^A-Za-z0-9_-]/g;

/** FNV-1a over the UTF-16 code units, as eight hex digits. */
function idHash(id: string): string {
  let hash = 0x811c9dc5;
  for (let i = 0; i < id.length; i++) {
    hash ^= id.charCodeAt(i);
    hash = Math.imul(hash, 0x01000193);
  }
  return (hash >>> 0).toString(16).padStart(8, "0");
}

/** The contact id, a hyphen, the save time in base 36, ".jpg". Only the id's
 * characters A-Z, a-z, 0-9, "_" and "-" are kept, so that no id can reach
 * outside the folder; an id that loses any is followed by "~" (which no kept
 * id holds) and a hash of the whole id, so that "anna.m" and "annam" never
 * share a name. */
export function avatarFileName(contactId: string, savedAtMs: number): string {
  const safe = contactId.replace(unsafeIdCharacters, "");
  const stem = safe === contactId ? safe : `${safe}~${idHash(contactId)}`;
  return `${stem}-${savedAtMs.toString(36)}.jpg`;
}

/** Whether a stored name names a file directly inside "avatars"; any other
 * name is never read or removed. */
export function isAvatarFileName(name: string): boolean {
  return name !== "" && name !== "." && name !== ".." && !/[/\\\0]/.test(name);
}

// Names written during this run. The clean-up never removes them: a photo
// saved while it runs is not yet in any contact it was handed.
const savedThisRun = new Set<string>();

/** Writes the photo that the data URL carries; completes with the new file
 * name (without the folder). */
export async function saveAvatarImage(contactId: string, dataUrl: string): Promise<string> {
  await ensureAvatarDir();
  const name = avatarFileName(contactId, Date.now());
  const bytes = dataUrlBytes(dataUrl);
  savedThisRun.add(name);
  await fs.writeFile(avatarPath(name), bytes);
  return name;
}

async function existsOrUnknown(path: string): Promise<boolean> {
  try {
    return await fs.exists(path);
  } catch {
    return true;
  }
}

/** A display URL (an object URL of type image/jpeg) of the photo file, or
 * nothing when it is missing or cannot be read. Never fails. */
export async function loadAvatarUrl(name: string): Promise<string | undefined> {
  const logFailure = (error: unknown): undefined => {
    console.error(`Bild ${name} nicht lesbar:`, error);
    return undefined;
  };
  if (!isAvatarFileName(name)) return logFailure(unsafeNameMessage);
  const path = avatarPath(name);
  let bytes: Uint8Array;
  try {
    bytes = await fs.readFile(path);
  } catch (error) {
    // Reading first spares one call per photo; a missing file is no failure.
    if (!(await existsOrUnknown(path))) return undefined;
    return logFailure(error);
  }
  try {
    return URL.createObjectURL(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: "image/jpeg" }));
  } catch (error) {
    return logFailure(error);
  }
}

/** A value, or a function that gives its present state. */
export type Current<T> = T | (() => T);

function currentOf<T>(source: Current<T>): T {
  return typeof source === "function" ? (source as () => T)() : source;
}

/** The names still in use, asked again before each removal. The name sets
 * are rebuilt only when a source hands back another value than before. */
class NamesInUse {
  private contacts?: readonly Contact[];
  private contactNames = new Set<string>();
  private further?: Iterable<string>;
  private furtherNames = new Set<string>();

  constructor(
    private readonly contactsSource: Current<readonly Contact[]>,
    private readonly furtherSource: Current<Iterable<string>>,
  ) {}

  has(name: string): boolean {
    if (savedThisRun.has(name)) return true;
    const contacts = currentOf(this.contactsSource);
    if (contacts !== this.contacts) {
      this.contacts = contacts;
      this.contactNames = new Set();
      for (const contact of contacts) if (contact.avatarFile) this.contactNames.add(contact.avatarFile);
    }
    if (this.contactNames.has(name)) return true;
    const further = currentOf(this.furtherSource);
    if (further !== this.further) {
      this.further = further;
      this.furtherNames = new Set(further);
    }
    return this.furtherNames.has(name);
  }
}

/** Removes every file of "avatars" that neither a contact (archived ones
 * too) nor the further names name, once it has stayed unnamed for 30 days
 * since a clean-up first found it so; until then the date is remembered,
 * and a file named again loses it. Either argument may be a function: it is
 * asked again before each removal, so a name that came into use meanwhile
 * keeps its file. Never fails; a failure stops the clean-up and is logged. */
export async function pruneAvatarFiles(
  contacts: Current<readonly Contact[]>,
  furtherNames: Current<Iterable<string>> = [],
): Promise<void> {
  try {
    await ensureAvatarDir();
    const inUse = new NamesInUse(contacts, furtherNames);
    const entries = await fs.readDir(avatarsDir);
    const known = await readUnnamedSince();
    const now = Date.now();
    const since: UnnamedSince = new Map();
    for (const entry of entries) {
      if (!entry.isFile || !isAvatarFileName(entry.name) || inUse.has(entry.name)) continue;
      // A date ahead of the clock (a clock set back) counts from now.
      const first = Math.min(known.get(entry.name) ?? now, now);
      if (now - first < unnamedPhotoGraceMs) since.set(entry.name, first);
      else await fs.remove(avatarPath(entry.name));
    }
    // Dates of files that are named again, or gone, drop out. After a
    // failure above the file stays as it was: no date is lost by it.
    if (!sameDates(since, known)) await writeUnnamedSince(since);
  } catch (error) {
    console.error("Aufräumen der Bilder fehlgeschlagen:", error);
  }
}
