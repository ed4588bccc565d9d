import type { HistoryChange, HistoryEntry, HistoryRecord } from "./types";

function addName(names: Set<string>, file: unknown): void {
  if (typeof file === "string" && file !== "") names.add(file);
}

function addRecordFile(names: Set<string>, record: HistoryRecord | null): void {
  if (record !== null) addName(names, (record as { avatarFile?: unknown }).avatarFile);
}

/** Adds the names that an entry kept only as counts holds. */
export function addKeptAvatarFiles(names: Set<string>, entry: HistoryEntry): void {
  // Read back from the log as it stands: only a list counts.
  const kept: unknown = entry.avatarFiles;
  if (Array.isArray(kept)) for (const file of kept) addName(names, file);
}

/** Adds the photo names of the contact changes from `from` up to `to`,
 * before then after. */
export function addChangeAvatarFiles(names: Set<string>, changes: readonly HistoryChange[], from: number, to: number): void {
  for (let i = from; i < to; i++) {
    const change = changes[i];
    if (change.kind !== "contact") continue;
    addRecordFile(names, change.before);
    addRecordFile(names, change.after);
  }
}

/** The photo files that contact changes name, before then after, each once in
 * the order first met; for an entry kept only as counts, the names it kept.
 * A revert can bring these names back into a contact, so the photo clean-up
 * has to keep their files. */
export function historyAvatarFiles(entries: readonly HistoryEntry[]): string[] {
  const names = new Set<string>();
  for (const entry of entries) {
    addKeptAvatarFiles(names, entry);
    addChangeAvatarFiles(names, entry.changes, 0, entry.changes.length);
  }
  return [...names];
}
