import { useEffect, useMemo, useRef, useState } from "react";
import { countPhrase } from "../../model";
import { Modal } from "../../shell/kit";
import { useDataStore, type ContactOverrides } from "../../store";
import type { ImportConflict } from "../planner";
import { orderMergeColumns } from "./columnOrder";
import { draftLabelsOf, draftSourcesOf, nextConflictIndex, personsOfConflict } from "./conflictCases";
import { MergeReview } from "./MergeReview";

export interface ImportConflictQueueProps {
  /** The import's pending cases. A new list (by identity) starts again at
   * its first case. */
  queue?: readonly ImportConflict[] | null;
  /** While true, nothing is shown. */
  paused: boolean;
  /** Every case is settled. */
  onFinished: () => void;
  /** The user gave up on the rest: the cases from the current one to the
   * end, the current one included. */
  onAborted: (remaining: number) => void;
}

interface Place {
  queue: readonly ImportConflict[] | null | undefined;
  position: number;
}

const intro =
  "Diese Einträge sehen aus wie dieselbe Person, sagen aber nicht überall dasselbe. Ganz links steht der neueste, daneben alles, was davon abweicht — was danach kommt, zeigt nichts Neues mehr. Klick an, was bleiben soll, und leg sie zusammen — oder erkläre, dass es wirklich verschiedene Personen sind.";

function abortText(remaining: number): string {
  return remaining === 1
    ? "Abbrechen — übrige Person nicht importieren"
    : `Abbrechen — übrige ${countPhrase(remaining, "Person", "Personen")} nicht importieren`;
}

/** Walks through the import's conflicts one case at a time and hands each
 * decision to the data store. */
export function ImportConflictQueue({ queue, paused, onFinished, onAborted }: ImportConflictQueueProps) {
  const [place, setPlace] = useState<Place>({ queue, position: 0 });
  const position = place.queue === queue ? place.position : 0;
  const contacts = useDataStore((state) => state.db.contacts);
  const resolveImportConflict = useDataStore((state) => state.resolveImportConflict);

  const conflict = queue != null && position < queue.length ? queue[position] : undefined;
  const persons = useMemo(() => (conflict === undefined ? [] : personsOfConflict(conflict, contacts)), [conflict, contacts]);
  const columns = useMemo(
    () => (conflict === undefined ? [] : orderMergeColumns(persons, draftSourcesOf(conflict))),
    [conflict, persons],
  );
  const labels = useMemo(() => (conflict === undefined ? undefined : draftLabelsOf(conflict)), [conflict]);

  const active = queue != null && !paused && conflict !== undefined;

  const goOn = (list: readonly ImportConflict[], from: number, settled: boolean): void => {
    const { db, commitImport } = useDataStore.getState();
    const next = nextConflictIndex(list, from, db.contacts);
    // A case passed over has lost every stored contact and holds a single
    // draft, which then contradicts nobody: it is imported as it came.
    const passedOver = list.slice(settled ? from + 1 : from, next).flatMap((skipped) => skipped.drafts.map((temp) => temp.draft));
    if (passedOver.length > 0) commitImport({ add: passedOver, enrich: [] });
    setPlace({ queue: list, position: next });
    if (next >= list.length) onFinished();
  };

  // Marks the case already passed over, so that running the effect twice
  // (strict mode) does not pass it over twice.
  const passedOverAt = useRef<Place | null>(null);
  useEffect(() => {
    if (!active || queue == null || persons.length >= 2) return;
    const seen = passedOverAt.current;
    if (seen !== null && seen.queue === queue && seen.position === position) return;
    passedOverAt.current = { queue, position };
    goOn(queue, position, false);
  });

  // Each queue gets its own number, so that a new queue's first case starts
  // a fresh review even when it looks like the case shown before.
  const queueNumbers = useRef(new WeakMap<object, number>());
  const queueNumber = useRef(0);
  if (queue != null && !queueNumbers.current.has(queue)) queueNumbers.current.set(queue, ++queueNumber.current);

  if (!active || queue == null || conflict === undefined || persons.length < 2) return null;

  const tempIds = new Set(conflict.drafts.map((temp) => temp.tempId));
  const merge = (targetId: string, sourceIds: string[], overrides: ContactOverrides) => {
    resolveImportConflict(conflict.drafts, { kind: "merge", targetId, sourceIds, overrides });
    goOn(queue, position, true);
  };
  const keepApart = () => {
    const existingIds = columns.filter((person) => !tempIds.has(person.id)).map((person) => person.id);
    resolveImportConflict(conflict.drafts, { kind: "distinct", existingIds });
    goOn(queue, position, true);
  };
  const abort = () => {
    const remaining = queue.length - position;
    setPlace({ queue, position: queue.length });
    onAborted(remaining);
  };

  // The review starts afresh for every case, and again when a stored
  // contact of the case disappears while it is shown.
  const reviewKey = `${queueNumbers.current.get(queue)}|${position}|${conflict.key}|${columns.map((person) => person.id).join(",")}`;

  return (
    <Modal
      open
      aboveTour
      onClose={() => {}}
      dismissible={false}
      stretch
      size="xl"
      title={`Unterschiedliche Angaben klären — ${position + 1} von ${queue.length}`}
      footer={
        <button
          type="button"
          onClick={abort}
          className="text-xs text-slate-500 underline underline-offset-2 transition-colors hover:text-slate-700"
        >
          {abortText(queue.length - position)}
        </button>
      }
    >
      <p className="mb-4 text-sm text-slate-600">{intro}</p>
      <MergeReview
        key={reviewKey}
        contacts={columns}
        sourceLabels={labels}
        onMerge={merge}
        onCancel={keepApart}
        cancelLabel="Das sind verschiedene Personen"
      />
    </Modal>
  );
}
