import { useCallback, useRef, useState } from "react";
import { repairSummary, runInSlices, type Database } from "../../model";
import { messageOf } from "../../shell";
import { dailyBackupBytes, restoreBook, useDailyBackupList, useDataStore, type BackupListItem } from "../../store";
import { readBookInWorker } from "../book-worker";
import { peekBackupSteps, type BackupPeek } from "./backupPeek";
import { formatDayMonth, restoreLabel, restoredMessage, unreadableBackupText } from "./backupTexts";

/** A row's open preview: the peek, or the text of the failed read. */
export type ShownPreview = BackupPeek | string;

export interface PendingRestore {
  item: BackupListItem;
  db: Database;
  peek: BackupPeek;
}

export interface DailyBackupsState {
  /** Null until the backups are listed. */
  backups: BackupListItem[] | null;
  previews: ReadonlyMap<string, ShownPreview>;
  /** The file being read, if any. */
  reading: string | null;
  /** While set, the restore question is open. */
  pending: PendingRestore | null;
  restored: string | null;
  unfolded: boolean;
  togglePreview(item: BackupListItem): void;
  askRestore(item: BackupListItem): void;
  cancelRestore(): void;
  confirmRestore(): void;
  unfold(): void;
}

function withPreview(previews: ReadonlyMap<string, ShownPreview>, file: string, shown: ShownPreview | undefined) {
  const next = new Map(previews);
  if (shown === undefined) next.delete(file);
  else next.set(file, shown);
  return next;
}

/** The panel's state, forgotten when the panel unmounts. */
export function useDailyBackups(): DailyBackupsState {
  const db = useDataStore((state) => state.db);
  // The peek compares against the data as they are when the read ends.
  const currentDb = useRef(db);
  currentDb.current = db;

  const backups = useDailyBackupList();
  const [previews, setPreviews] = useState<ReadonlyMap<string, ShownPreview>>(() => new Map());
  const [reading, setReading] = useState<{ file: string; read: number } | null>(null);
  const [pending, setPending] = useState<PendingRestore | null>(null);
  const [restored, setRestored] = useState<string | null>(null);
  const [unfolded, setUnfolded] = useState(false);
  const reads = useRef(0);

  const readOne = useCallback(async (item: BackupListItem): Promise<PendingRestore | undefined> => {
    reads.current += 1;
    const read = reads.current;
    setReading({ file: item.file, read });
    try {
      // Decoded, parsed and repaired off the page, as `readBackup` does it.
      const { db, report } = (await readBookInWorker("daily", await dailyBackupBytes(item)))!;
      const peek = await runInSlices(peekBackupSteps(db, currentDb.current, repairSummary(report), report.tagsConverted));
      return { item, db, peek };
    } catch (error) {
      setPreviews((shown) => withPreview(shown, item.file, unreadableBackupText(messageOf(error))));
      return undefined;
    } finally {
      // Only the read that started last holds the mark; an earlier one that
      // ends later must not free a row that is still being read.
      setReading((mark) => (mark?.read === read ? null : mark));
    }
  }, []);

  const togglePreview = useCallback(
    (item: BackupListItem) => {
      if (previews.has(item.file)) {
        setPreviews((shown) => withPreview(shown, item.file, undefined));
        return;
      }
      void readOne(item).then((result) => {
        if (result) setPreviews((shown) => withPreview(shown, item.file, result.peek));
      });
    },
    [previews, readOne],
  );

  const askRestore = useCallback(
    (item: BackupListItem) => {
      void readOne(item).then((result) => {
        if (result) setPending(result);
      });
    },
    [readOne],
  );

  const cancelRestore = useCallback(() => setPending(null), []);

  const confirmRestore = useCallback(() => {
    if (pending === null) return;
    const day = formatDayMonth(pending.item.date);
    setPending(null);
    void restoreBook(pending.db, restoreLabel(day)).then(() => setRestored(restoredMessage(day, pending.peek)));
  }, [pending]);

  const unfold = useCallback(() => setUnfolded(true), []);

  return {
    backups,
    previews,
    reading: reading?.file ?? null,
    pending,
    restored,
    unfolded,
    togglePreview,
    askRestore,
    cancelRestore,
    confirmRestore,
    unfold,
  };
}
