import { ImportSession } from "../importSession";
import type { FromWorker, ToWorker } from "../protocol";

// The import's worker for the UI's tests, which run without workers: the
// same session on the test's thread, its messages copied and delivered
// later, as a worker's are.

export class InlineWorker {
  onmessage: ((event: MessageEvent<FromWorker>) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  onmessageerror: ((event: MessageEvent) => void) | null = null;
  /** Every worker made while installed, the newest last. */
  static made: InlineWorker[] = [];
  terminated = false;
  private readonly session = new ImportSession((message) => this.deliver(message));

  constructor() {
    InlineWorker.made.push(this);
  }

  /** Set to a reason, the next message any worker takes breaks it, as an
   * error in its script would. */
  static breakOnNextMessage: string | null = null;

  postMessage(message: ToWorker): void {
    const copy = structuredClone(message);
    const breaking = InlineWorker.breakOnNextMessage;
    InlineWorker.breakOnNextMessage = null;
    setTimeout(() => {
      if (this.terminated) return;
      if (breaking === null) this.session.receive(copy);
      else this.onerror?.({ message: breaking, preventDefault() {} } as ErrorEvent);
    }, 0);
  }

  terminate(): void {
    this.terminated = true;
  }

  private deliver(message: FromWorker): void {
    const copy = structuredClone(message);
    setTimeout(() => this.terminated || this.onmessage?.({ data: copy } as MessageEvent<FromWorker>), 0);
  }
}

/** Puts the inline worker in place of the environment's; returns the undo. */
export function installInlineWorker(): () => void {
  const scope = globalThis as { Worker?: unknown };
  const before = scope.Worker;
  scope.Worker = InlineWorker;
  InlineWorker.made = [];
  InlineWorker.breakOnNextMessage = null;
  return () => {
    scope.Worker = before;
  };
}
