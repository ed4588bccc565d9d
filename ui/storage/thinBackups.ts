import { backupBucket, backupDateOf, dayIndex, maxKeptBackups } from "./backupDates";

export interface ThinningResult {
  keep: string[];
  drop: string[];
}

/** Which daily backups to keep on the given day: the newest of each bucket,
 * at most `maxKeptBackups` dated ones. Names without a real date are never
 * dropped. */
export function thinBackups(names: readonly string[], today: string): ThinningResult {
  const todayIndex = dayIndex(today);
  const dated: { name: string; date: string; index: number }[] = [];
  const undated: string[] = [];
  for (const name of names) {
    const date = backupDateOf(name);
    const index = date === undefined ? undefined : dayIndex(date);
    if (todayIndex === undefined || date === undefined || index === undefined) undated.push(name);
    else dated.push({ name, date, index });
  }
  dated.sort((a, b) => b.index - a.index);

  const usedBuckets = new Set<string>();
  const kept: string[] = [];
  const drop: string[] = [];
  for (const backup of dated) {
    const bucket = backupBucket(backup.date, backup.index, todayIndex!);
    if (usedBuckets.has(bucket) || kept.length >= maxKeptBackups) {
      drop.push(backup.name);
    } else {
      usedBuckets.add(bucket);
      kept.push(backup.name);
    }
  }
  return { keep: [...kept, ...undated], drop };
}
