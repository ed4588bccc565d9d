import type { Database } from "../../model";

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

function contactIds(db: Database): Set<string> {
  return new Set(db.contacts.map((contact) => contact.id));
}

function countMissing(ids: ReadonlySet<string>, from: ReadonlySet<string>): number {
  let missing = 0;
  for (const id of ids) if (!from.has(id)) missing += 1;
  return missing;
}

export function peekBackup(backup: Database, current: Database, repairs: string | null, tagsConverted: number): BackupPeek {
  const inBackup = contactIds(backup);
  const inCurrent = contactIds(current);
  return {
    contacts: backup.contacts.length,
    groups: backup.groups.length,
    events: backup.events.length,
    goneSince: countMissing(inBackup, inCurrent),
    addedSince: countMissing(inCurrent, inBackup),
    repairs,
    tagsConverted,
  };
}
