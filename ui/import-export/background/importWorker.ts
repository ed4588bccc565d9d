// The page's handle on the import's worker: it hands over the files' bytes
// and the address book's changes, and takes back what the files held and
// the plan of their drafts, part by part. The worker lives while imports
// are wanted; it is started on first use, again after a failure, and again
// after large files, whose plan ends it.

import { runInSlices, type Database, type Enrichment, type PreparedImport, type Steps } from "../../model";
import { errorText } from "../import/errorText";
import { sizeRefusal } from "../import/fileSize";
import { mostContacts } from "../import/listBounds";
import type { ImportFile } from "../import";
import type { ImportConflict } from "../planner";
import { WorkerJobs, type WorkerPort } from "../../workers";
import { BookSync } from "./bookSync";
import { importProtocol, type FileBytes, type FromWorker, type PlanOutcome, type PlanPart, type ReadSummary, type ToWorker } from "./protocol";

interface TakenParts {
  contacts: PreparedImport["contacts"];
  enrich: Enrichment[];
  filled: NonNullable<PreparedImport["filled"]>;
  pending: ImportConflict[];
}

function append<T>(list: T[], text: string): void {
  for (const element of JSON.parse(text) as T[]) list.push(element);
}

/** Reads the parts' texts, a part a step; each text goes once it is read. */
function* takeParts(parts: PlanPart[]): Steps<TakenParts> {
  const taken: TakenParts = { contacts: [], enrich: [], filled: [], pending: [] };
  for (let i = 0; i < parts.length; i++) {
    const part = parts[i];
    parts[i] = { contacts: "[]" };
    if ("contacts" in part) {
      append(taken.contacts, part.contacts);
    } else if ("enrich" in part) {
      append(taken.enrich, part.enrich);
    } else if ("filled" in part) {
      append(taken.filled, part.filled);
    } else {
      append(taken.pending, part.pending);
    }
    yield;
  }
  return taken;
}

/** The bytes of each file, read one after another; a file that cannot be
 * read, or is too large to read, comes with the reason instead. */
async function bytesOf(files: readonly ImportFile[]): Promise<FileBytes[]> {
  const read: FileBytes[] = [];
  for (const file of files) {
    const { name, type } = file;
    const refusal = sizeRefusal(file);
    if (refusal !== undefined) {
      read.push({ name, type, message: refusal });
      continue;
    }
    try {
      read.push({ name, type, bytes: await file.arrayBuffer() });
    } catch (error) {
      read.push({ name, type, message: errorText(error) });
    }
  }
  return read;
}

/** The worker and its copy of the address book go once no import has run
 * for this long. */
export const idleReleaseMs = 60_000;

/** Files of this size and more leave the worker holding many times their
 * size in drafts and in what planning left behind: it is ended once their
 * plan is in, before the page takes in the new contacts. */
export const releaseAfterBytes = 1024 * 1024;

const lostFilesMessage = "Der Import ist im Hintergrund abgebrochen. Wähle die Dateien bitte noch einmal.";

export class ImportWorker {
  private readonly jobs = new WorkerJobs<ToWorker, FromWorker>({
    protocol: importProtocol,
    start: () => new Worker(new URL("./import.worker.ts", import.meta.url), { type: "module", name: "import" }),
    texts: {
      failed: "Der Hintergrundprozess des Imports ist ausgefallen.",
      unreadable: "Eine Nachricht des Imports ließ sich nicht lesen.",
    },
    failure: (reason) => new Error(`Der Import ist im Hintergrund abgebrochen: ${reason}`),
    // A new worker for the next import, with a new copy of the book.
    failed: () => this.close(),
  });
  /** The worker that holds the files last read. */
  private readBy: WorkerPort<ToWorker> | null = null;
  private book = new BookSync();
  private running = 0;
  /** The size of the files last read. */
  private readBytes = 0;
  private closeWhenIdle = false;
  private idleRelease: ReturnType<typeof setTimeout> | undefined;

  constructor(
    private readonly idleMs = idleReleaseMs,
    private readonly releaseBytes = releaseAfterBytes,
  ) {}

  /** Starts the worker and sends it the address book ahead of an import, so
   * that the first plan finds the copy and its duplicate index made. The
   * book goes in parts, with the page's turns between them; not at all when
   * it holds as many contacts as the program keeps quick. */
  prepare(db: Database): void {
    this.closeWhenIdle = false;
    clearTimeout(this.idleRelease);
    // A book that full takes no list's rows: a copy would only be held.
    if (db.contacts.length >= mostContacts) return;
    let port: WorkerPort<ToWorker>;
    try {
      port = this.jobs.open();
    } catch {
      // Without a worker there is nothing to make ahead; the import itself
      // tries again and reports why it cannot run.
      return;
    }
    this.book.send(db, (edits) => port.post({ type: "book", edits })).catch((error: unknown) => {
      console.error("Kontakte konnten nicht an den Import übergeben werden:", error);
    });
  }

  /** Reads the files in the worker, which keeps what they hold for the plan.
   * `progress` is told the number of rows read so far; `stored` is the
   * number of contacts in the address book, which bounds the rows. */
  async read(files: readonly ImportFile[], progress: (rows: number) => void, stored = 0): Promise<ReadSummary> {
    const bytes = await bytesOf(files);
    const transfer = bytes.flatMap((file) => ("bytes" in file ? [file.bytes] : []));
    this.readBytes = transfer.reduce((sum, buffer) => sum + (buffer as ArrayBuffer).byteLength, 0);
    this.readBy = this.jobs.open();
    const answer = await this.jobs.request((id) => ({ type: "read", id, files: bytes, stored }), {
      transfer,
      update: (news) => {
        if (news.type === "progress") progress(news.rows);
      },
    });
    if (answer.type !== "read") throw new Error("Unerwartete Antwort beim Lesen der Liste.");
    return answer.summary;
  }

  /** Plans the drafts of the chosen sheets (and of every CSV file) of the
   * last files read, against the database as given. The plan's parts are
   * read in slices once all are in; after large files the worker is ended
   * first, and the plan says it has let the files go. */
  async plan(db: Database, selected: Iterable<string>, nowIso: string): Promise<PlanOutcome> {
    const port = this.jobs.open();
    // A worker started since the files were read knows nothing of them.
    if (port !== this.readBy) throw new Error(lostFilesMessage);
    await this.book.send(db, (edits) => port.post({ type: "book", edits }));
    if (port !== this.jobs.port) throw new Error(lostFilesMessage);
    // The plan's parts as they came, read once all are in.
    const parts: PlanPart[] = [];
    const answer = await this.jobs.request((id) => ({ type: "plan", id, selected: [...selected], nowIso }), {
      update: (part) => {
        if (part.type === "planPart") parts.push(part.part);
      },
    });
    if (answer.type !== "planned") throw new Error("Unerwartete Antwort beim Planen des Imports.");
    const released = this.readBytes >= this.releaseBytes;
    if (released) this.close();
    const { contacts, enrich, filled, pending } = await runInSlices(takeParts(parts));
    return {
      prepared: answer.hasPlan ? { contacts, enrich, filled, now: nowIso } : null,
      pending,
      report: answer.report,
      ...(released ? { filesReleased: true } : {}),
    };
  }

  /** Lets the worker drop the files it read. */
  forget(): void {
    this.jobs.port?.post({ type: "forget" });
  }

  /** Runs an import's steps; the worker is not ended while one runs. */
  async run<T>(steps: () => Promise<T>): Promise<T> {
    // An import started after a release wants the worker again.
    this.closeWhenIdle = false;
    clearTimeout(this.idleRelease);
    this.running++;
    try {
      return await steps();
    } finally {
      this.running--;
      if (this.closeWhenIdle && this.running === 0) this.close();
      // Not needed for a while, the copy is given back.
      else if (this.running === 0) this.releaseLater();
    }
  }

  /** Ends the worker and its copy of the address book once no import has
   * run for a while: one started meanwhile, or a `prepare`, keeps it. */
  releaseLater(): void {
    clearTimeout(this.idleRelease);
    this.idleRelease = setTimeout(() => this.release(), this.idleMs);
  }

  /** Ends the worker and its copy of the address book, at once or after the
   * running import. */
  release(): void {
    this.closeWhenIdle = true;
    if (this.running === 0) this.close();
  }

  private close(): void {
    clearTimeout(this.idleRelease);
    this.jobs.close();
    this.book = new BookSync();
  }
}
