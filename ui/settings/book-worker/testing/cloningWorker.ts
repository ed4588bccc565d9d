import { bookWorkerLoop } from "../bookWorkerLoop";
import type { FromBookWorker, ToBookWorker } from "../protocol";

// The book worker for the UI's tests, which run without workers: the same
// jobs on the test's thread, every message copied as a worker's are and
// delivered in a task of its own. A chosen file goes by reference, as the
// test environment's files cannot be copied.

export class CloningBookWorker {
  onmessage: ((event: MessageEvent<FromBookWorker>) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  terminated = false;
  /** The messages the page was sent, in order. */
  static delivered: FromBookWorker[] = [];
  /** The kinds of the messages both ways, in order: "to more", "from part". */
  static traffic: string[] = [];

  private readonly receive = bookWorkerLoop((answer) => this.deliver(answer));

  postMessage(message: ToBookWorker): void {
    CloningBookWorker.traffic.push(`to ${message.job}`);
    const copy: ToBookWorker =
      message.job === "read" && message.source instanceof Blob ? { ...structuredClone({ ...message, source: null }), source: message.source } : structuredClone(message);
    setTimeout(() => this.terminated || this.receive(copy), 0);
  }

  terminate(): void {
    this.terminated = true;
  }

  private deliver(answer: FromBookWorker): void {
    const copy = structuredClone(answer);
    CloningBookWorker.delivered.push(copy);
    CloningBookWorker.traffic.push(`from ${copy.kind}`);
    setTimeout(() => this.terminated || this.onmessage?.({ data: copy } as MessageEvent<FromBookWorker>), 0);
  }
}

/** Puts the stand-in in place of the environment's workers; returns the undo. */
export function installCloningBookWorker(): () => void {
  const scope = globalThis as { Worker?: unknown };
  const before = scope.Worker;
  scope.Worker = CloningBookWorker;
  CloningBookWorker.delivered = [];
  CloningBookWorker.traffic = [];
  return () => {
    scope.Worker = before;
  };
}
