import { schemaVersion } from "../model";
import type { Database } from "../model";
import { saveAvatarImage } from "./avatarFiles";
import { ImageDecodeError } from "./dataUrl";

/** Moves the inline photos of a freshly loaded database into photo files
 * and stamps the current schema version; changes the database in place and
 * completes with whether it changed anything. */
export async function migrateAvatars(db: Database): Promise<boolean> {
  const picked = db.contacts.filter((contact) => contact.avatarDataUrl && !contact.avatarFile);
  if (picked.length === 0) {
    if (db.version === schemaVersion) return false;
    db.version = schemaVersion;
    return true;
  }
  for (const contact of picked) {
    try {
      contact.avatarFile = await saveAvatarImage(contact.id, contact.avatarDataUrl!);
      delete contact.avatarDataUrl;
    } catch (error) {
      console.error(`Bild von ${contact.id} nicht migrierbar:`, error);
      // A photo that cannot be decoded is lost either way. One whose file
      // could not be written stays inline, so the next load tries again.
      if (error instanceof ImageDecodeError) delete contact.avatarDataUrl;
    }
  }
  db.version = schemaVersion;
  return true;
}

/** A database read outside of loading (a restored backup) in the form that
 * loading gives: the same migration, made on a copy, so that the value that
 * was read stays as it was. Never fails. */
export async function migratedCopy(db: Database): Promise<Database> {
  const copy: Database = {
    ...db,
    contacts: db.contacts.map((contact) => (contact.avatarDataUrl === undefined ? contact : { ...contact })),
  };
  await migrateAvatars(copy);
  return copy;
}
