import type { HistoryEntry, HistoryRecord } from "./types";

/** The photo files that contact changes name, before then after, each once in
 * the order first met; for an entry kept only as counts, the names it kept.
 * A revert can bring these names back into a contact, so the photo clean-up
 * has to keep their files. */
export function historyAvatarFiles(entries: readonly HistoryEntry[]): string[] {
  const names = new Set<string>();
  const add = (file: unknown): void => {
    if (typeof file === "string" && file !== "") names.add(file);
  };
  const take = (record: HistoryRecord | null): void => {
    if (record !== null) add((record as { avatarFile?: unknown }).avatarFile);
  };
  for (const entry of entries) {
    // Read back from the log as it stands: only a list counts.
    const kept: unknown = entry.avatarFiles;
    if (Array.isArray(kept)) for (const file of kept) add(file);
    for (const change of entry.changes) {
      if (change.kind !== "contact") continue;
      take(change.before);
      take(change.after);
    }
  }
  return [...names];
}
