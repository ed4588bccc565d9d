// Every write of the history log goes through this queue, one at a time and
// in the order queued. A failed task is logged and reported, not repeated,
// and does not hold up the tasks behind it.

import { errorMessage } from "./errorMessage";

/** Completes when every task queued so far has run. Never rejects. */
export let historyWriteChain: Promise<void> = Promise.resolve();

type FailureListener = (message: string) => void;

const failureListeners = new Set<FailureListener>();

/** Tells the listener the message of every failed task; returns the function
 * that stops it. */
export function onHistoryWriteFailure(listener: FailureListener): () => void {
  failureListeners.add(listener);
  return () => {
    failureListeners.delete(listener);
  };
}

export function queueHistoryWrite(task: () => Promise<void>): void {
  historyWriteChain = historyWriteChain.then(task).then(undefined, (error: unknown) => {
    console.error("Verlauf konnte nicht geschrieben werden:", error);
    const message = errorMessage(error);
    for (const listener of failureListeners) listener(message);
  });
}
