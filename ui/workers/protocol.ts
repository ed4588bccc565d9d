// What the harness needs to know of a worker's own messages. Each worker
// keeps its messages as they are; its protocol says how they read as jobs.

/** What an answer of the worker is to the page's job with that id. */
export type Answer =
  /** One of the job's parts: the worker sends the next ones only as the
   * page tells it that it has taken them in. */
  | { job: number; is: "part" }
  /** News of the job on its way, such as the rows read so far. */
  | { job: number; is: "news" }
  /** The job's last answer. */
  | { job: number; is: "done" }
  | { job: number; is: "failed"; message: string }
  /** The worker as a whole can do nothing more; every job under way fails. */
  | { is: "broken"; message: string };

export interface JobProtocol<To, From> {
  answer(message: From): Answer;
  /** The message that tells the worker that the page has taken in one part
   * of the job. */
  taken(job: number): To;
  /** The job one of whose parts the page has taken in, if the message says
   * that. */
  takenOf(message: To): number | undefined;
}

/** Posts a message from the worker to the page, with the buffers to hand
 * over. */
export type PostToPage<From> = (message: From, transfer?: Transferable[]) => void;

/** What a worker does with the page's messages, given how to post its own
 * answers: run in the worker, or on the page where there is none. */
export type WorkerLoop<To, From> = (post: PostToPage<From>) => (message: To) => void;
