// Messages between the page and the book worker, which reads, repairs and
// seals whole books off the page's thread.

import type { RepairReport } from "../../model";
import type { JobProtocol } from "../../workers";

/** What a read takes as the file: a chosen file, or the bytes of a daily
 * backup that the page has read through the host, in pieces. */
export type BookSource = Blob | Uint8Array[];

export type ToBookWorker =
  /** `form` "restore": a full backup file (decrypted) or a plain database,
   * and a value of another shape is no error but "notADatabase". "daily": a
   * daily backup, whose wrong shape fails as loading's does. */
  | { id: number; job: "read"; form: "restore" | "daily"; source: BookSource }
  /** The compact JSON of a book in pieces, to be encrypted into the text of
   * a full backup file. */
  | { id: number; job: "seal"; pieces: Uint8Array[] }
  /** The page has taken a read's last part and wants the next: one part a
   * frame, however fast the worker makes them. */
  | { id: number; job: "more" };

/** The lists of a database, sent in parts of about a frame's work each. */
export type BookList = "contacts" | "groups" | "events" | "distinctPersons";

export type FromBookWorker =
  | { id: number; kind: "part"; list: BookList; items: unknown[] }
  /** The end of a read: the parts before it are the lists. */
  | { id: number; kind: "read"; version: number; report: RepairReport }
  | { id: number; kind: "notADatabase" }
  /** The file's text as its UTF-8 bytes. */
  | { id: number; kind: "sealed"; bytes: Uint8Array }
  | { id: number; kind: "failed"; message: string };

/** The page's word that it wants a read's next part. */
export type MoreWanted = Extract<ToBookWorker, { job: "more" }>;

export const bookProtocol: JobProtocol<ToBookWorker, FromBookWorker> = {
  answer: (message) => {
    if (message.kind === "part") return { job: message.id, is: "part" };
    if (message.kind === "failed") return { job: message.id, is: "failed", message: message.message };
    return { job: message.id, is: "done" };
  },
  taken: (id) => ({ id, job: "more" }),
  takenOf: (message) => (message.job === "more" ? message.id : undefined),
};
