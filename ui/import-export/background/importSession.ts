// The worker's side of an import: it reads the files, keeps what they held
// until the sheets are chosen, and plans their drafts against its copy of
// the address book. One message is handled at a time, in the order sent.

import { errorText } from "../import/errorText";
import type { ImportFile } from "../import";
import { readListFile } from "../import/importFile";
import { readListsResult, type ReadList } from "../import/report";
import { readListChoices } from "../import/sheetChoices";
import { importReportTitle, planImport, planSummaryLines } from "../planner";
import { prepareImport } from "../../model";
import { PartFlow } from "../../workers";
import { BookMirror } from "./bookMirror";
import { inParts } from "./parts";
import {
  importProtocol,
  type FileBytes,
  type FromWorker,
  type ImportReportTexts,
  type PartTaken,
  type PlanPart,
  type ReadSummary,
  type ToWorker,
} from "./protocol";

function asImportFile(file: FileBytes): ImportFile {
  return {
    name: file.name,
    type: file.type,
    size: "bytes" in file ? file.bytes.byteLength : 0,
    arrayBuffer: () => ("bytes" in file ? Promise.resolve(file.bytes) : Promise.reject(new Error(file.message))),
  };
}

function rowCount(list: ReadList): number {
  if (list.kind === "csv") return list.table.rowCount;
  if (list.kind === "excel") return list.sheets.reduce((sum, sheet) => sum + sheet.table.rowCount, 0);
  return 0;
}

function summaryOf(results: readonly ReadList[]): ReadSummary {
  const { choices, ask, preselected, all } = readListChoices(results);
  return {
    options: choices,
    ask,
    preselected: [...preselected],
    all: [...all],
    fileCount: results.length,
    workbooksOnly: results.every((result) => result.kind === "excel"),
  };
}

/** Parts posted and not yet taken in by the page, at most. */
const partsUnderWay = 4;

/** The list's parts as messages whose text is written only when asked for. */
function* textParts<T>(list: readonly T[], part: (text: string) => PlanPart, weight?: (element: T) => number): Generator<PlanPart> {
  for (const elements of inParts(list, weight)) yield part(JSON.stringify(elements));
}

/** What the page is told when a message of this kind fails. */
const failureTexts: Readonly<Record<ToWorker["type"], string>> = {
  read: "Die Liste ließ sich nicht lesen",
  plan: "Die Kontakte ließen sich nicht abgleichen",
  book: "Die Kontakte ließen sich nicht an den Import übergeben",
  forget: "Der Import ließ sich nicht aufräumen",
  taken: "Der Import ließ sich nicht fortsetzen",
};

export class ImportSession {
  private results: ReadList[] = [];
  private readonly book = new BookMirror();
  private queue: Promise<void> = Promise.resolve();
  /** Why the copy of the address book is no longer whole: a plan against
   * it would be wrong. */
  private brokenBy: string | null = null;
  /** A plan's parts go no faster than the page takes them in. */
  private readonly parts = new PartFlow<ToWorker, PartTaken>(importProtocol, partsUnderWay);

  constructor(private readonly post: (message: FromWorker) => void) {}

  /** Handles the message after those before it, whatever became of them. */
  receive(message: ToWorker): void {
    // Parts taken in are counted at once: the plan that sent them waits
    // for it at the head of the queue.
    if (this.parts.took(message)) return;
    this.queue = this.queue.then(() => this.handle(message)).catch((error: unknown) => this.answerFailure(message, error));
  }

  private async handle(message: ToWorker): Promise<void> {
    switch (message.type) {
      case "book":
        for (const edit of message.edits) this.book.apply(edit);
        return;
      case "forget":
        this.results = [];
        return;
      case "read":
        await this.read(message.id, message.files, message.stored);
        return;
      case "plan":
        if (this.brokenBy !== null) throw new Error(this.brokenBy);
        await this.plan(message.id, message.selected, message.nowIso);
    }
  }

  /** Tells the page what failed: the request's answer is an error, and an
   * edit of the address book that failed leaves the copy broken, which the
   * page learns at once so that it starts a new worker. */
  private answerFailure(message: ToWorker, error: unknown): void {
    const text = `${failureTexts[message.type]}: ${errorText(error)}`;
    try {
      if (message.type === "read" || message.type === "plan") {
        this.post({ type: "failed", id: message.id, message: text });
      } else if (message.type === "book") {
        this.brokenBy ??= text;
        this.post({ type: "broken", message: text });
      }
    } catch {
      // Nothing more can be told; the next message is still handled.
    }
  }

  /** Reads the files one after another, each into its drafts; `stored` is
   * the number of contacts in the address book, which bounds the rows. */
  private async read(id: number, files: readonly FileBytes[], stored: number): Promise<void> {
    this.results = [];
    let rows = 0;
    this.post({ type: "progress", id, rows });
    for (const file of files) {
      const before = rows;
      const onRows = (fileRows: number) => this.post({ type: "progress", id, rows: before + fileRows });
      const result = await readListFile(asImportFile(file), { stored, readBefore: before, onRows });
      this.results.push(result);
      rows += rowCount(result);
      this.post({ type: "progress", id, rows });
    }
    this.post({ type: "read", id, summary: summaryOf(this.results) });
  }

  private async plan(id: number, selected: readonly string[], nowIso: string): Promise<void> {
    const { report, parts } = this.planned(selected, nowIso);
    // Each part is written only when it is sent, and the page has no more
    // than a few of them still to take in: neither side then holds the
    // whole commit's text at once.
    if (parts !== null) await this.parts.send(id, parts, (part) => this.post({ type: "planPart", id, part }));
    this.post({ type: "planned", id, hasPlan: parts !== null, report });
  }

  /** The report and the commit's parts to send. The drafts and the plan
   * itself are let go before the parts are sent; only what they send is
   * kept meanwhile. */
  private planned(selected: readonly string[], nowIso: string): { report: ImportReportTexts; parts: Iterable<PlanPart> | null } {
    const read = readListsResult(this.results, new Set(selected));
    const { contacts, groups, distinctPersons } = this.book;
    const plan =
      read.contacts.length === 0
        ? null
        : planImport(contacts.contacts, read.contacts, distinctPersons, nowIso, { index: contacts, groups });
    const imported = plan === null ? 0 : plan.ready.length + plan.enrich.length;
    const report = {
      title: importReportTitle(imported, plan?.pending.length ?? 0, this.results.length, plan?.unchanged ?? 0),
      lines: [...(plan === null ? [] : planSummaryLines(plan)), ...read.lines],
      problems: read.problems,
    };
    if (plan === null) return { report, parts: null };
    const { ready, pending } = plan;
    const prepared = prepareImport({ add: [], enrich: plan.enrich }, nowIso, contacts.contacts);
    return {
      report,
      parts: (function* () {
        // The new contacts are made a part at a time, each part's only
        // while it is written.
        for (const drafts of inParts(ready)) yield { contacts: JSON.stringify(prepareImport({ add: drafts, enrich: [] }, nowIso).contacts) };
        yield* textParts(prepared.enrich, (enrich) => ({ enrich }));
        yield* textParts(prepared.filled ?? [], (filled) => ({ filled }));
        yield* textParts(pending, (pending) => ({ pending }), (conflict) => conflict.contacts.length);
      })(),
    };
  }
}
