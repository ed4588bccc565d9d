// The work of the book worker: the same functions that read and seal books
// on the page, run where they hold nothing but this thread, with the
// database handed back in parts.

import { joinedPieces, parseDatabaseText, type RepairResult } from "../../model";
import { encryptBackupBytes, readRestoreFile } from "../backup-file";
import type { PartFlow, PostToPage } from "../../workers";
import { bookParts } from "./bookParts";
import type { BookSource, FromBookWorker, MoreWanted, ToBookWorker } from "./protocol";

// As the host's read text does: a leading byte-order mark dropped, invalid
// bytes as U+FFFD.
const utf8 = new TextDecoder("utf-8");

async function textOf(source: BookSource): Promise<string> {
  return Array.isArray(source) ? utf8.decode(joinedPieces(source)) : source.text();
}

async function readBook(form: "restore" | "daily", source: BookSource): Promise<RepairResult | null> {
  const text = await textOf(source);
  if (form === "restore") return readRestoreFile(text);
  const { db, report } = parseDatabaseText(text);
  return { db, report };
}


function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** Runs one job and tells the page its outcome; never throws. A read sends
 * its parts as `flow` lets them go, and its end once the page has taken in
 * the last. */
export async function runBookJob(
  message: Exclude<ToBookWorker, MoreWanted>,
  post: PostToPage<FromBookWorker>,
  flow: PartFlow<ToBookWorker, MoreWanted>,
): Promise<void> {
  const { id } = message;
  try {
    if (message.job === "seal") {
      const bytes = new TextEncoder().encode(await encryptBackupBytes(joinedPieces(message.pieces)));
      post({ id, kind: "sealed", bytes }, [bytes.buffer]);
      return;
    }
    const result = await readBook(message.form, message.source);
    if (result === null) {
      post({ id, kind: "notADatabase" });
      return;
    }
    await flow.send(id, bookParts(result.db), ({ list, items }) => post({ id, kind: "part", list, items }), true);
    post({ id, kind: "read", version: result.db.version, report: result.report });
  } catch (error) {
    post({ id, kind: "failed", message: messageOf(error) });
  }
}
