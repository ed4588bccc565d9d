import { ImportSession } from "../importSession";
import { installWorkerClass, ThreadWorker } from "../../../workers/testing/threadWorker";
import type { FromWorker, ToWorker } from "../protocol";

// The import's worker for the UI's tests, which run without workers: the
// same session on the test's thread, its messages copied and delivered
// later, as a worker's are.

export class InlineWorker extends ThreadWorker<ToWorker, FromWorker> {
  /** Every worker made while installed, the newest last. */
  static made: InlineWorker[] = [];
  private readonly session = new ImportSession((message) => this.deliver(message));

  constructor() {
    super();
    InlineWorker.made.push(this);
  }

  /** Set to a reason, the next message any worker takes breaks it, as an
   * error in its script would. */
  static breakOnNextMessage: string | null = null;

  protected receive(message: ToWorker): void {
    this.session.receive(message);
  }

  override postMessage(message: ToWorker): void {
    const breaking = InlineWorker.breakOnNextMessage;
    InlineWorker.breakOnNextMessage = null;
    if (breaking === null) super.postMessage(message);
    else this.fail(breaking);
  }
}

/** Puts the inline worker in place of the environment's; returns the undo. */
export function installInlineWorker(): () => void {
  InlineWorker.made = [];
  InlineWorker.breakOnNextMessage = null;
  return installWorkerClass(InlineWorker);
}
