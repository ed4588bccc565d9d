// The page's side of the book worker: one worker per job, ended with it, so
// that nothing of a whole book stays in memory after. Where workers are
// missing (the UI's tests) or the worker fails to start, the same job runs
// on the page, its messages each delivered in a task of its own.

import type { Database, RepairReport } from "../../model";
import { WorkerJobs, type WorkerJobsOptions } from "../../workers";
import { BookAssembly } from "./bookParts";
import { bookWorkerLoop } from "./bookWorkerLoop";
import { bookProtocol, type BookSource, type FromBookWorker, type ToBookWorker } from "./protocol";

export interface BookRead {
  db: Database;
  report: RepairReport;
}

type Job = ToBookWorker extends infer T ? (T extends unknown ? Omit<T, "id"> : never) : never;

export const workerFailedMessage = "Der Hintergrundprozess ist ausgefallen.";

/** After the page's next frame: a hidden page draws none, and goes on at
 * once. */
function afterNextFrame(then: () => void): void {
  const drawing = typeof requestAnimationFrame === "function" && (typeof document === "undefined" || document.visibilityState !== "hidden");
  if (drawing) requestAnimationFrame(() => setTimeout(then, 0));
  else setTimeout(then, 0);
}

const bookWorker: WorkerJobsOptions<ToBookWorker, FromBookWorker> = {
  protocol: bookProtocol,
  start: () => new Worker(new URL("./book.worker.ts", import.meta.url), { type: "module", name: "book" }),
  texts: { failed: workerFailedMessage, unreadable: "Eine Nachricht des Hintergrundprozesses ließ sich nicht lesen." },
  onPage: bookWorkerLoop,
  // The next part once this one is drawn past: parts sent all at once
  // would be taken one after another with no frame between them.
  whenTaken: afterNextFrame,
};

/** Runs the job in a worker made for it and gives its last message; the
 * parts of a read go into `assembly` as they come. */
async function run(job: Job, assembly: BookAssembly, transfer: Transferable[] = []): Promise<FromBookWorker> {
  // Made with the job: the worker's copy of a book is gone with it.
  const jobs = new WorkerJobs(bookWorker);
  try {
    return await jobs.request((id) => ({ ...job, id }) as ToBookWorker, {
      transfer,
      update: (answer) => {
        if (answer.kind === "part") assembly.add(answer.list, answer.items);
      },
    });
  } finally {
    jobs.close();
  }
}

/** The buffers under the pieces, each once, to hand over with them. */
function buffersOf(pieces: readonly Uint8Array[]): ArrayBuffer[] {
  const buffers = new Set<ArrayBuffer>();
  for (const piece of pieces) if (piece.buffer instanceof ArrayBuffer) buffers.add(piece.buffer);
  return [...buffers];
}

function unexpected(outcome: FromBookWorker): Error {
  return new Error(`Unerwartete Antwort des Hintergrundprozesses: ${outcome.kind}`);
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
  if (outcome.kind !== "read") throw unexpected(outcome);
  return { db: assembly.database(outcome.version), report: outcome.report };
}

/** The text of a full backup file, as its UTF-8 bytes, holding the compact
 * JSON given as pieces of its UTF-8 bytes, encrypted off the page. The
 * pieces are handed over. */
export async function sealBookInWorker(pieces: Uint8Array[]): Promise<Uint8Array> {
  const outcome = await run({ job: "seal", pieces }, new BookAssembly(), buffersOf(pieces));
  if (outcome.kind !== "sealed") throw unexpected(outcome);
  return outcome.bytes;
}
