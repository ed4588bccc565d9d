// The photo files named by any database that this run read from disk or
// handed to a save. "data.json" and "data.json.bak" may still hold one of
// those states (a save can fail, the copy keeps the state before), so the
// photo clean-up must keep these files.

import type { Database } from "../model";

const names = new Set<string>();
let lastSeen: readonly unknown[] | null = null;
let generation = 0;

export function rememberWrittenPhotos(db: Database): void {
  // A save of the same contacts list as the last one adds nothing new.
  if (db.contacts === lastSeen) return;
  lastSeen = db.contacts;
  const before = names.size;
  for (const contact of db.contacts) if (contact.avatarFile) names.add(contact.avatarFile);
  if (names.size !== before) generation++;
}

export function writtenPhotos(): ReadonlySet<string> {
  return names;
}

/** Changes whenever a name is added. */
export function writtenPhotosGeneration(): number {
  return generation;
}
