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
import { BookSync } from "./bookSync";
import type { FileBytes, FromWorker, PlanOutcome, PlanPart, ReadSummary, ToWorker } from "./protocol";
import { openWorkerPort, type WorkerPort } from "./workerPort";

interface Waiting {
  resolve(message: FromWorker): void;
  reject(error: Error): void;
  progress?(rows: number): void;
  /** A plan's parts as they came, read once all are in. */
  parts: PlanPart[];
}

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
  private port: WorkerPort | null = null;
  /** The worker that holds the files last read. */
  private readBy: WorkerPort | null = null;
  private book = new BookSync();
  private nextId = 1;
  private readonly waiting = new Map<number, Waiting>();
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
    let port: WorkerPort;
    try {
      port = this.open();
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
    this.readBy = this.open();
    const answer = await this.request((id) => ({ type: "read", id, files: bytes, stored }), transfer, progress);
    if (answer.type !== "read") throw new Error("Unerwartete Antwort beim Lesen der Liste.");
    return answer.summary;
  }

  /** Plans the drafts of the chosen sheets (and of every CSV file) of the
   * last files read, against the database as given. The plan's parts are
   * read in slices once all are in; after large files the worker is ended
   * first, and the plan says it has let the files go. */
  async plan(db: Database, selected: Iterable<string>, nowIso: string): Promise<PlanOutcome> {
    const port = this.open();
    // A worker started since the files were read knows nothing of them.
    if (port !== this.readBy) throw new Error(lostFilesMessage);
    await this.book.send(db, (edits) => port.post({ type: "book", edits }));
    if (port !== this.port) throw new Error(lostFilesMessage);
    let parts: Waiting | undefined;
    const answer = await this.request(
      (id) => ({ type: "plan", id, selected: [...selected], nowIso }),
      [],
      undefined,
      (waiting) => (parts = waiting),
    );
    if (answer.type !== "planned" || parts === undefined) throw new Error("Unerwartete Antwort beim Planen des Imports.");
    const released = this.readBytes >= this.releaseBytes;
    if (released) this.close();
    const { contacts, enrich, filled, pending } = await runInSlices(takeParts(parts.parts));
    return {
      prepared: answer.hasPlan ? { contacts, enrich, filled, now: nowIso } : null,
      pending,
      report: answer.report,
      ...(released ? { filesReleased: true } : {}),
    };
  }

  /** Lets the worker drop the files it read. */
  forget(): void {
    this.port?.post({ type: "forget" });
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

  private open(): WorkerPort {
    this.port ??= openWorkerPort({
      message: (message) => this.received(message),
      failed: (reason) => this.failed(reason),
    });
    return this.port;
  }

  private async request(
    message: (id: number) => ToWorker,
    transfer: Transferable[],
    progress?: (rows: number) => void,
    started?: (waiting: Waiting) => void,
  ): Promise<FromWorker> {
    const port = this.open();
    const id = this.nextId++;
    const answer = new Promise<FromWorker>((resolve, reject) => {
      const waiting: Waiting = { resolve, reject, progress, parts: [] };
      this.waiting.set(id, waiting);
      started?.(waiting);
    });
    port.post(message(id), transfer);
    try {
      return await answer;
    } finally {
      this.waiting.delete(id);
    }
  }

  private received(message: FromWorker): void {
    if (message.type === "broken") {
      this.failed(message.message);
      return;
    }
    // The worker sends the next parts of a plan once these are taken in,
    // also those of a plan no one waits for any more.
    if (message.type === "planPart") this.port?.post({ type: "taken", id: message.id });
    const waiting = this.waiting.get(message.id);
    if (waiting === undefined) return;
    switch (message.type) {
      case "progress":
        waiting.progress?.(message.rows);
        return;
      case "planPart":
        waiting.parts.push(message.part);
        return;
      case "failed":
        waiting.reject(new Error(message.message));
        return;
      default:
        waiting.resolve(message);
    }
  }

  private failed(reason: string): void {
    const error = new Error(`Der Import ist im Hintergrund abgebrochen: ${reason}`);
    for (const waiting of this.waiting.values()) waiting.reject(error);
    this.waiting.clear();
    this.close();
  }

  private close(): void {
    clearTimeout(this.idleRelease);
    this.port?.close();
    this.port = null;
    this.book = new BookSync();
  }
}
