// The photo clean-up of the start: once the history has read its log and the
// day's backup has been written, and 5 seconds later, photo files that
// nothing names any more (no contact, history entry, undo slot or daily
// backup) are removed, 30 days after a clean-up first found them so.

import type { Contact, Database } from "../model";
import { historyAvatarFiles, useHistoryStore, type HistoryEntry } from "../history";
import { dailyBackupPhotoNames, pruneAvatarFiles } from "../storage";
import type { UndoSlot } from "./types";
import { writtenPhotos, writtenPhotosGeneration } from "./writtenPhotos";

export const avatarCleanupDelayMs = 5000;

/** Completes once the history has read its log (or failed to), with whether
 * the read succeeded, so that every entry of the log is known. A failed
 * read sets the history's `error` together with `ready`; a write failure
 * before that does not count. */
export function historyReadable(): Promise<boolean> {
  const history = useHistoryStore;
  const now = history.getState();
  if (now.ready) return Promise.resolve(now.error === null);
  return new Promise<boolean>((resolve) => {
    const stop = history.subscribe((state, previous) => {
      if (!state.ready || previous.ready) return;
      stop();
      resolve(state.error === null || state.error === previous.error);
    });
    // Started here, or already reading for another caller: either way the
    // subscription sees the end.
    void history.getState().init();
  });
}

export interface PhotoUsers {
  contacts(): readonly Contact[];
  undo(): UndoSlot | null;
  /** Ends when the start's daily backup has been written and thinned. */
  startBackup: Promise<void>;
}

function addPhotosOf(names: Set<string>, db: Database | undefined): void {
  if (db === undefined) return;
  for (const contact of db.contacts) if (contact.avatarFile) names.add(contact.avatarFile);
}

/** The names besides the current contacts' that keep their files: those of
 * the history's entries, of the undo slot, of every state this run read or
 * saved, and of the daily backups. Built again only when one of the first
 * three has changed. */
export function furtherPhotoNames(
  users: Pick<PhotoUsers, "undo">,
  backupNames: ReadonlySet<string> = new Set(),
): () => ReadonlySet<string> {
  let entries: readonly HistoryEntry[] | null = null;
  let slotDb: Database | undefined | null = null;
  let generation = -1;
  let names: ReadonlySet<string> = new Set();
  return () => {
    const nowEntries = useHistoryStore.getState().entries;
    const nowSlotDb = users.undo()?.db;
    const nowGeneration = writtenPhotosGeneration();
    if (nowEntries !== entries || nowSlotDb !== slotDb || nowGeneration !== generation) {
      entries = nowEntries;
      slotDb = nowSlotDb;
      generation = nowGeneration;
      const next = new Set<string>(historyAvatarFiles(nowEntries));
      addPhotosOf(next, nowSlotDb);
      for (const name of writtenPhotos()) next.add(name);
      for (const name of backupNames) next.add(name);
      names = next;
    }
    return names;
  };
}

async function cleanUp(users: PhotoUsers): Promise<void> {
  let backupNames: Set<string>;
  try {
    backupNames = await dailyBackupPhotoNames();
  } catch (error) {
    console.error("Aufräumen der Bilder übersprungen:", error);
    return;
  }
  await pruneAvatarFiles(users.contacts, furtherPhotoNames(users, backupNames));
}

/** Starts the clean-up 5 seconds after the history has read its log and the
 * day's backup has ended. Skips it when the log or a daily backup could not
 * be read, since they may name photos that a revert or a restore would
 * bring back. */
export function scheduleAvatarCleanup(users: PhotoUsers): void {
  void Promise.all([historyReadable(), users.startBackup]).then(([readable]) => {
    if (!readable) {
      console.error("Aufräumen der Bilder übersprungen:", "Der Verlauf konnte nicht gelesen werden.");
      return;
    }
    setTimeout(() => {
      void cleanUp(users);
    }, avatarCleanupDelayMs);
  });
}
