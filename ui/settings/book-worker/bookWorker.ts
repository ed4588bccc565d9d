// The page's side of the book worker: one worker per job, ended with it, so
// that nothing of a whole book stays in memory after. Where workers are
// missing (the UI's tests) or the worker fails to start, the same job runs
// on the page, its messages each delivered in a task of its own.

import type { Database, RepairReport } from "../../model";
import { BookAssembly } from "./bookParts";
import { bookWorkerLoop } from "./bookWorkerLoop";
import type { BookSource, FromBookWorker, ToBookWorker } from "./protocol";

export interface BookRead {
  db: Database;
  report: RepairReport;
}

type Job = ToBookWorker extends infer T ? (T extends unknown ? Omit<T, "id"> : never) : never;
type Outcome = Exclude<FromBookWorker, { kind: "part" }>;

let lastId = 0;

export const workerFailedMessage = "Der Hintergrundprozess ist ausgefallen.";

/** Where there is no worker: the same loop on the page, each message to
 * and fro delivered in a task of its own. */
function pageLoop(take: (message: FromBookWorker) => void): (message: ToBookWorker) => void {
  const receive = bookWorkerLoop((answer) => setTimeout(() => take(answer), 0));
  return (message) => setTimeout(() => receive(message), 0);
}

/** After the page's next frame: a hidden page draws none, and goes on at
 * once. */
function afterNextFrame(then: () => void): void {
  const drawing = typeof requestAnimationFrame === "function" && (typeof document === "undefined" || document.visibilityState !== "hidden");
  if (drawing) requestAnimationFrame(() => setTimeout(then, 0));
  else setTimeout(then, 0);
}

/** Runs the job and gives its last message; the parts of a read go into
 * `assembly` as they come. */
function run(job: Job, assembly: BookAssembly, transfer: Transferable[] = []): Promise<Outcome> {
  const message = { ...job, id: ++lastId } as ToBookWorker;
  return new Promise<Outcome>((resolve) => {
    let worker: Worker | undefined;
    let send: (message: ToBookWorker) => void = () => {};
    let answered = false;
    const take = (answer: FromBookWorker): void => {
      if (answer.id !== message.id) return;
      answered = true;
      if (answer.kind === "part") {
        assembly.add(answer.list, answer.items);
        // The next part once this one is drawn past: parts sent all at once
        // would be taken one after another with no frame between them.
        afterNextFrame(() => send({ id: message.id, job: "more" }));
        return;
      }
      worker?.terminate();
      resolve(answer);
    };
    const onPage = (): void => {
      send = pageLoop(take);
      send(message);
    };
    if (typeof Worker === "undefined") {
      onPage();
      return;
    }
    // Made with the job: the worker's copy of a book is gone with it.
    worker = new Worker(new URL("./book.worker.ts", import.meta.url), { type: "module", name: "book" });
    worker.onmessage = (event: MessageEvent<FromBookWorker>) => take(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      worker?.terminate();
      // A worker that never answered may not have started at all: the page
      // does the job itself, unless the job's bytes went over to the worker
      // (the page would read emptied pieces). One that broke off midway has
      // said why.
      if (!answered && transfer.length === 0) onPage();
      else resolve({ id: message.id, kind: "failed", message: event.message || workerFailedMessage });
    };
    const started = worker;
    send = (next) => started.postMessage(next);
    worker.postMessage(message, transfer);
  });
}

/** The buffers under the pieces, each once, to hand over with them. */
function buffersOf(pieces: readonly Uint8Array[]): ArrayBuffer[] {
  const buffers = new Set<ArrayBuffer>();
  for (const piece of pieces) if (piece.buffer instanceof ArrayBuffer) buffers.add(piece.buffer);
  return [...buffers];
}

function failure(outcome: Outcome): Error {
  return new Error(outcome.kind === "failed" ? outcome.message : `Unerwartete Antwort des Hintergrundprozesses: ${outcome.kind}`);
}

/** Reads and repairs a book off the page: "restore" a chosen full backup
 * file or plain database file (null when it holds no database), "daily" the
 * bytes of a daily backup in pieces, handed over (a wrong shape fails with
 * loading's message).
 * Fails with the parser's, the decryption's or the shape test's message. */
export async function readBookInWorker(form: "restore" | "daily", source: BookSource): Promise<BookRead | null> {
  const assembly = new BookAssembly();
  const transfer = Array.isArray(source) ? buffersOf(source) : [];
  const outcome = await run({ job: "read", form, source }, assembly, transfer);
  if (outcome.kind === "notADatabase") return null;
  if (outcome.kind !== "read") throw failure(outcome);
  return { db: assembly.database(outcome.version), report: outcome.report };
}

/** The text of a full backup file, as its UTF-8 bytes, holding the compact
 * JSON given as pieces of its UTF-8 bytes, encrypted off the page. The
 * pieces are handed over. */
export async function sealBookInWorker(pieces: Uint8Array[]): Promise<Uint8Array> {
  const outcome = await run({ job: "seal", pieces }, new BookAssembly(), buffersOf(pieces));
  if (outcome.kind !== "sealed") throw failure(outcome);
  return outcome.bytes;
}
