import { useCallback, useEffect, useRef, useState } from "react";
import { repairSummary, runInSlices, type Database } from "../../model";
import { messageOf } from "../../shell";
import { listBackups, migratedCopy, readBackupBytes, useDataStore, useStartBackup, type BackupListItem } from "../../store";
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
  /** Null until `listBackups` has answered. */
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
  const replaceAll = useDataStore((state) => state.replaceAll);
  // The peek compares against the data as they are when the read ends.
  const currentDb = useRef(db);
  currentDb.current = db;

  const [backups, setBackups] = useState<BackupListItem[] | null>(null);
  const [previews, setPreviews] = useState<ReadonlyMap<string, ShownPreview>>(() => new Map());
  const [reading, setReading] = useState<{ file: string; read: number } | null>(null);
  const [pending, setPending] = useState<PendingRestore | null>(null);
  const [restored, setRestored] = useState<string | null>(null);
  const [unfolded, setUnfolded] = useState(false);
  const reads = useRef(0);

  // Listed when the panel mounts, and again once the start's backup has
  // ended: a panel opened while the start writes today's copy would else
  // say there is none. Only the newest listing's answer counts.
  const startBackupsEnded = useStartBackup((state) => state.ended);
  useEffect(() => {
    let newest = true;
    void listBackups().then((list) => {
      if (newest) setBackups(list);
    });
    return () => {
      newest = false;
    };
  }, [startBackupsEnded]);

  const readOne = useCallback(async (item: BackupListItem): Promise<PendingRestore | undefined> => {
    reads.current += 1;
    const read = reads.current;
    setReading({ file: item.file, read });
    try {
      // Decoded, parsed and repaired off the page, as `readBackup` does it.
      const { db, report } = (await readBookInWorker("daily", await readBackupBytes(item.file)))!;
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
    void migratedCopy(pending.db)
      .then((db) => replaceAll(db, restoreLabel(day)))
      .then(() => setRestored(restoredMessage(day, pending.peek)));
  }, [pending, replaceAll]);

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
