// The start: the database is read and shown, saved at once when loading
// migrated, repaired or recovered it, and once the first page is drawn the
// photos are read, the day's backup is written and the photo clean-up is
// scheduled.

import { errorMessage } from "../history";
import type { Database } from "../model";
import { loadDatabase, type LoadResult } from "../storage";
import { afterNextFrame } from "./afterFrame";
import { saveLoadedDatabase } from "./autosave";
import { prepareBook } from "./changeSteps";
import { scheduleAvatarCleanup, type PhotoUsers } from "./photoCleanup";
import { startDailyBackup } from "./startBackup";
import { startNotice } from "./startNotices";
import { rememberWrittenPhotos } from "./writtenPhotos";

/** What the start needs of the store. */
export interface StartHooks {
  /** The store shows the database read, with the start's notice. */
  show(db: Database, notice: string | null): void;
  /** Loading failed with this text. */
  fail(message: string): void;
  /** Reads the photos of the contacts the store holds. */
  readPhotos(): void;
  /** The store as the photo clean-up looks at it. */
  users: Pick<PhotoUsers, "contacts" | "undo">;
}

/** Never fails; a failed load ends in `fail`. */
export async function startBook(hooks: StartHooks): Promise<void> {
  let result: LoadResult;
  try {
    result = await loadDatabase();
  } catch (error) {
    hooks.fail(errorMessage(error));
    return;
  }
  const { db } = result;
  // The views' costly parts are worked out in slices first, so that the
  // first render of a large book does not hold the page for long.
  await prepareBook(db);
  // The file on disk holds this state, or the save below will; its photos
  // stay until a later start, whatever changes meanwhile.
  rememberWrittenPhotos(db);
  hooks.show(db, startNotice(result));
  if (result.needsSave) saveLoadedDatabase(db, result.source === "bak" ? "copy" : "elsewhere");
  // The first page is drawn first: reading the photos, the day's backup and
  // the history would each hold its rows back.
  void afterNextFrame().then(() => {
    hooks.readPhotos();
    const startBackup = startDailyBackup(db);
    scheduleAvatarCleanup({ ...hooks.users, startBackup });
  });
}
