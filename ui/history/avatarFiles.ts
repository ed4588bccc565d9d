import type { HistoryEntry, HistoryRecord } from "./types";

/** The photo files that contact changes name, before then after, each once in
 * the order first met. A revert can bring these names back into a contact,
 * so the photo clean-up has to keep their files. */
export function historyAvatarFiles(entries: readonly HistoryEntry[]): string[] {
  const names = new Set<string>();
  const take = (record: HistoryRecord | null): void => {
    const file = record === null ? undefined : (record as { avatarFile?: unknown }).avatarFile;
    if (typeof file === "string" && file !== "") names.add(file);
  };
  for (const entry of entries) {
    for (const change of entry.changes) {
      if (change.kind !== "contact") continue;
      take(change.before);
      take(change.after);
    }
  }
  return [...names];
}
