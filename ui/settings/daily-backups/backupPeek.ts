import { runNow, type Database, type Steps } from "../../model";

/** One backup's counts and how its contacts differ from the current data. */
export interface BackupPeek {
  /** Archived ones included. */
  contacts: number;
  groups: number;
  events: number;
  /** Distinct contact ids in the backup but not in the current database. */
  goneSince: number;
  /** Distinct contact ids in the current database but not in the backup. */
  addedSince: number;
  repairs: string | null;
  tagsConverted: number;
}

/** Ids between two yields. */
const idsPerStep = 5_000;

function* contactIdsSteps(db: Database): Steps<Set<string>> {
  const ids = new Set<string>();
  const { contacts } = db;
  for (let i = 0; i < contacts.length; i++) {
    ids.add(contacts[i].id);
    if (i % idsPerStep === idsPerStep - 1) yield;
  }
  return ids;
}

function* countMissingSteps(ids: ReadonlySet<string>, from: ReadonlySet<string>): Steps<number> {
  let missing = 0;
  let seen = 0;
  for (const id of ids) {
    if (!from.has(id)) missing += 1;
    if (++seen % idsPerStep === 0) yield;
  }
  return missing;
}

/** `peekBackup`, yielding every few thousand contacts: a book of 50,000
 * takes longer than a frame. */
export function* peekBackupSteps(backup: Database, current: Database, repairs: string | null, tagsConverted: number): Steps<BackupPeek> {
  const inBackup = yield* contactIdsSteps(backup);
  const inCurrent = yield* contactIdsSteps(current);
  return {
    contacts: backup.contacts.length,
    groups: backup.groups.length,
    events: backup.events.length,
    goneSince: yield* countMissingSteps(inBackup, inCurrent),
    addedSince: yield* countMissingSteps(inCurrent, inBackup),
    repairs,
    tagsConverted,
  };
}

export function peekBackup(backup: Database, current: Database, repairs: string | null, tagsConverted: number): BackupPeek {
  return runNow(peekBackupSteps(backup, current, repairs, tagsConverted));
}
