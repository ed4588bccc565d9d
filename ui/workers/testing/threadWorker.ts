// A worker for the UI's tests, which run without workers: the worker's own
// loop on the test's thread, each message copied as a worker's is and
// delivered in a task of its own, and none after `terminate`.

export abstract class ThreadWorker<To, From> {
  onmessage: ((event: MessageEvent<From>) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  onmessageerror: ((event: MessageEvent) => void) | null = null;
  terminated = false;

  /** Takes the page's message, as the worker's loop does. */
  protected abstract receive(message: To): void;

  /** The page's message as the worker gets it. */
  protected copyIn(message: To): To {
    return structuredClone(message);
  }

  /** Called with each message's copy as it goes to the page. */
  protected sent(_copy: From): void {}

  postMessage(message: To): void {
    const copy = this.copyIn(message);
    setTimeout(() => this.terminated || this.receive(copy), 0);
  }

  terminate(): void {
    this.terminated = true;
  }

  /** Hands the worker's message to the page. */
  protected deliver(message: From): void {
    const copy = structuredClone(message);
    this.sent(copy);
    setTimeout(() => this.terminated || this.onmessage?.({ data: copy } as MessageEvent<From>), 0);
  }

  /** Breaks the worker as an error in its script would. */
  protected fail(message: string): void {
    setTimeout(() => this.terminated || this.onerror?.({ message, preventDefault() {} } as ErrorEvent), 0);
  }
}

/** Puts the class in place of the environment's `Worker`; returns the undo. */
export function installWorkerClass(worker: abstract new () => unknown): () => void {
  const scope = globalThis as { Worker?: unknown };
  const before = scope.Worker;
  scope.Worker = worker;
  return () => {
    scope.Worker = before;
  };
}
