import { bookWorkerLoop } from "../bookWorkerLoop";
import { installWorkerClass, ThreadWorker } from "../../../workers/testing/threadWorker";
import type { FromBookWorker, ToBookWorker } from "../protocol";

// The book worker for the UI's tests, which run without workers: the same
// jobs on the test's thread, every message copied as a worker's are and
// delivered in a task of its own. A chosen file goes by reference, as the
// test environment's files cannot be copied.

export class CloningBookWorker extends ThreadWorker<ToBookWorker, FromBookWorker> {
  /** The messages the page was sent, in order. */
  static delivered: FromBookWorker[] = [];
  /** The kinds of the messages both ways, in order: "to more", "from part". */
  static traffic: string[] = [];

  protected readonly receive = bookWorkerLoop((answer) => this.deliver(answer));

  protected override copyIn(message: ToBookWorker): ToBookWorker {
    CloningBookWorker.traffic.push(`to ${message.job}`);
    return message.job === "read" && message.source instanceof Blob
      ? { ...structuredClone({ ...message, source: null }), source: message.source }
      : structuredClone(message);
  }

  protected override sent(copy: FromBookWorker): void {
    CloningBookWorker.delivered.push(copy);
    CloningBookWorker.traffic.push(`from ${copy.kind}`);
  }
}

/** Puts the stand-in in place of the environment's workers; returns the undo. */
export function installCloningBookWorker(): () => void {
  CloningBookWorker.delivered = [];
  CloningBookWorker.traffic = [];
  return installWorkerClass(CloningBookWorker);
}
