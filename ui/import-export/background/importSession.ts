// The worker's side of an import: it reads the files, keeps what they held
// until the sheets are chosen, and plans their drafts against its copy of
// the address book. One message is handled at a time, in the order sent.

import { errorText } from "../import/errorText";
import { importResults, readImportFile, sheetChoices, type ImportFile, type ImportFileResult } from "../import";
import { importReportTitle, planImport, planSummaryLines } from "../planner";
import { prepareImport } from "../../store/importChanges";
import { BookMirror } from "./bookMirror";
import { inParts } from "./parts";
import type { FileBytes, FromWorker, PlanPart, ReadSummary, ToWorker } from "./protocol";

function asImportFile(file: FileBytes): ImportFile {
  return {
    name: file.name,
    type: file.type,
    arrayBuffer: () => ("bytes" in file ? Promise.resolve(file.bytes) : Promise.reject(new Error(file.message))),
  };
}

function rowCount(result: ImportFileResult): number {
  if (result.kind === "csv") return result.rows.length;
  if (result.kind === "excel") return result.sheets.reduce((sum, sheet) => sum + sheet.rows.length, 0);
  return 0;
}

function summaryOf(results: readonly ImportFileResult[]): ReadSummary {
  const { choices, ask, preselected, all } = sheetChoices(results);
  return {
    options: choices.map(({ key, fileName, sheet, contactCount, examples, groupName }) => ({
      key,
      fileName,
      sheetName: sheet.name,
      rowCount: sheet.rows.length,
      contactCount,
      examples,
      ...(groupName === undefined ? {} : { groupName }),
    })),
    ask,
    preselected: [...preselected],
    all: [...all],
    fileCount: results.length,
    workbooksOnly: results.every((result) => result.kind === "excel"),
  };
}

export class ImportSession {
  private results: ImportFileResult[] = [];
  private readonly book = new BookMirror();
  private queue: Promise<void> = Promise.resolve();

  constructor(private readonly post: (message: FromWorker) => void) {}

  receive(message: ToWorker): void {
    this.queue = this.queue.then(() => this.handle(message));
  }

  private async handle(message: ToWorker): Promise<void> {
    if (message.type === "book") {
      for (const edit of message.edits) this.book.apply(edit);
      return;
    }
    if (message.type === "forget") {
      this.results = [];
      return;
    }
    try {
      if (message.type === "read") await this.read(message.id, message.files);
      else this.plan(message.id, message.selected, message.nowIso);
    } catch (error) {
      this.post({ type: "failed", id: message.id, message: errorText(error) });
    }
  }

  private async read(id: number, files: readonly FileBytes[]): Promise<void> {
    this.results = [];
    let rows = 0;
    this.post({ type: "progress", id, rows });
    for (const file of files) {
      const result = await readImportFile(asImportFile(file));
      this.results.push(result);
      rows += rowCount(result);
      this.post({ type: "progress", id, rows });
    }
    this.post({ type: "read", id, summary: summaryOf(this.results) });
  }

  private plan(id: number, selected: readonly string[], nowIso: string): void {
    const read = importResults(this.results, new Set(selected));
    const { contacts, groups, distinctPersons } = this.book;
    const plan =
      read.contacts.length === 0
        ? null
        : planImport(contacts.contacts, read.contacts, distinctPersons, nowIso, { index: contacts, groups });
    if (plan !== null) {
      const prepared = prepareImport({ add: plan.ready, enrich: plan.enrich }, nowIso, contacts.contacts);
      const parts = [
        ...inParts(prepared.contacts).map((made): PlanPart => ({ contacts: JSON.stringify(made) })),
        ...inParts(prepared.enrich).map((enrich): PlanPart => ({ enrich: JSON.stringify(enrich) })),
        ...inParts(prepared.filled ?? []).map((filled): PlanPart => ({ filled: JSON.stringify(filled) })),
        ...inParts(plan.pending, (conflict) => conflict.contacts.length).map((pending): PlanPart => ({ pending: JSON.stringify(pending) })),
      ];
      for (const part of parts) this.post({ type: "planPart", id, part });
    }
    const imported = plan === null ? 0 : plan.ready.length + plan.enrich.length;
    const report = {
      title: importReportTitle(imported, plan?.pending.length ?? 0, this.results.length, plan?.unchanged ?? 0),
      lines: [...(plan === null ? [] : planSummaryLines(plan)), ...read.lines],
      problems: read.problems,
    };
    this.post({ type: "planned", id, hasPlan: plan !== null, report });
  }
}
