// The page's side of a worker: it starts the worker on first use, posts
// each job with an id of its own, hands the job's parts and news to it as
// they come, tells the worker when a part has been taken in, and settles
// the job with its last answer. A worker that fails as a whole fails every
// job under way and is started anew by the next one.

import { openPagePort, openWorkerPort, type PortListener, type WorkerPort, type WorkerTexts } from "./ports";
import type { JobProtocol, WorkerLoop } from "./protocol";

export interface WorkerJobsOptions<To, From> {
  protocol: JobProtocol<To, From>;
  /** Starts the worker: `new Worker(new URL("./….worker.ts",
   * import.meta.url), { type: "module" })`, written beside the worker's
   * script, where the bundler finds it. */
  start: () => Worker;
  texts: WorkerTexts;
  /** The error of the jobs under way when the worker fails as a whole;
   * by default the reason itself. */
  failure?: (reason: string) => Error;
  /** The worker's loop, to run on the page where there are no workers, and
   * where the worker failed before it answered a job that handed it
   * nothing over (one that did would find its buffers emptied). Without
   * it, a job fails then. */
  onPage?: WorkerLoop<To, From>;
  /** When the page tells the worker that it has taken in a part: at once,
   * or as this puts it off. */
  whenTaken?: (tell: () => void) => void;
  /** Called once the worker has failed as a whole and its jobs with it. */
  failed?: () => void;
}

export interface JobOptions<From> {
  /** Handed over to the worker with the job's message. */
  transfer?: Transferable[];
  /** Takes the job's parts and news. */
  update?: (answer: From) => void;
}

interface Waiting<To, From> {
  resolve(answer: From): void;
  reject(error: Error): void;
  update?: (answer: From) => void;
  /** The job as posted, for its second run on the page. */
  message: To;
  handedOver: boolean;
  answered: boolean;
}

export class WorkerJobs<To, From> {
  private current: WorkerPort<To> | null = null;
  private nextId = 1;
  private readonly waiting = new Map<number, Waiting<To, From>>();

  constructor(private readonly options: WorkerJobsOptions<To, From>) {}

  /** The channel to the running worker, if there is one. */
  get port(): WorkerPort<To> | null {
    return this.current;
  }

  /** The channel to the running worker, started now if there is none;
   * throws when the worker cannot be made. */
  open(): WorkerPort<To> {
    if (this.current === null) {
      const { onPage, start, texts } = this.options;
      this.current =
        onPage !== undefined && typeof Worker === "undefined"
          ? this.connect((listener) => openPagePort(onPage, listener))
          : this.connect((listener) => openWorkerPort(start, listener, texts));
    }
    return this.current;
  }

  /** Posts the job made with its id and gives its last answer; fails with
   * the job's failure, or the worker's. */
  async request(job: (id: number) => To, { transfer = [], update }: JobOptions<From> = {}): Promise<From> {
    const port = this.open();
    const id = this.nextId++;
    const message = job(id);
    const answer = new Promise<From>((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, update, message, handedOver: transfer.length > 0, answered: false });
    });
    port.post(message, transfer);
    try {
      return await answer;
    } finally {
      this.waiting.delete(id);
    }
  }

  /** Ends the worker; the next job starts a new one. */
  close(): void {
    this.current?.close();
    this.current = null;
  }

  private connect(open: (listener: PortListener<From>) => WorkerPort<To>): WorkerPort<To> {
    const port = open({
      message: (answer) => this.received(port, answer),
      failed: (reason) => this.failed(port, reason),
    });
    return port;
  }

  private received(port: WorkerPort<To>, message: From): void {
    const { protocol, whenTaken } = this.options;
    const answer = protocol.answer(message);
    if (answer.is === "broken") {
      this.failed(port, answer.message);
      return;
    }
    // The worker sends a job's next parts once these are taken in, also
    // those of a job no one waits for any more.
    if (answer.is === "part") {
      const tell = (): void => port.post(protocol.taken(answer.job));
      if (whenTaken === undefined) tell();
      else whenTaken(tell);
    }
    const waiting = this.waiting.get(answer.job);
    if (waiting === undefined) return;
    waiting.answered = true;
    if (answer.is === "part" || answer.is === "news") waiting.update?.(message);
    else if (answer.is === "failed") waiting.reject(new Error(answer.message));
    else waiting.resolve(message);
  }

  private failed(port: WorkerPort<To>, reason: string): void {
    if (port !== this.current) return;
    this.close();
    const { onPage, failure = (text: string) => new Error(text) } = this.options;
    const error = failure(reason);
    const again: To[] = [];
    for (const [id, waiting] of this.waiting) {
      // A worker that never answered may not have started at all: the page
      // runs the job itself. One that broke off midway has said why.
      if (onPage !== undefined && !waiting.answered && !waiting.handedOver) {
        again.push(waiting.message);
        continue;
      }
      waiting.reject(error);
      this.waiting.delete(id);
    }
    if (onPage !== undefined && again.length > 0) {
      const page = this.connect((listener) => openPagePort(onPage, listener));
      this.current = page;
      for (const message of again) page.post(message);
    }
    this.options.failed?.();
  }
}
