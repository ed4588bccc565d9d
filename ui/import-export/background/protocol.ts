// The messages between the page and the import's worker, which reads the
// files and plans the import away from the page's thread. The worker keeps
// a copy of the stored contacts, groups and distinct-person sets that the
// page brings up to date with the records that changed.

import type { DistinctPersonSet, PreparedImport } from "../../model";
import type { JobProtocol } from "../../workers";
import type { SheetOption } from "../import/sheetChoices";
import type { ImportConflict } from "../planner";

export type { SheetOption };

/** A list file's bytes, or why they could not be read. */
export type FileBytes = { name: string; type: string } & ({ bytes: ArrayBuffer } | { message: string });

/** What the files held, before any sheet is chosen. */
export interface ReadSummary {
  options: SheetOption[];
  /** Some workbook has more than one sheet with data rows. */
  ask: boolean;
  preselected: string[];
  all: string[];
  /** The number of files read, unreadable ones included. */
  fileCount: number;
  /** Every file is a workbook. */
  workbooksOnly: boolean;
}

/** One replacement in a record list, as a list's `splice` makes it; the
 * inserted records come as JSON text, which the page writes and the worker
 * reads far quicker than either copies the records into a message. */
export type BookEdit =
  | { part: "contacts" | "groups"; start: number; deleteCount: number; records: string }
  | { part: "distinctPersons"; sets: DistinctPersonSet[] };

/** The report of an import, as the settings page shows it. */
export interface ImportReportTexts {
  title: string;
  lines: string[];
  problems: string[];
}

/** The plan of the chosen files and sheets: the commit made ready (null
 * when the files gave no drafts), the persons waiting for the user, and the
 * report. */
export interface PlanOutcome {
  prepared: PreparedImport | null;
  pending: ImportConflict[];
  report: ImportReportTexts;
  /** The worker has let the files go: no plan of them can follow. */
  filesReleased?: true;
}

export type ToWorker =
  /** `stored`: the number of contacts in the address book. */
  | { type: "read"; id: number; files: FileBytes[]; stored: number }
  | { type: "book"; edits: BookEdit[] }
  | { type: "plan"; id: number; selected: string[]; nowIso: string }
  | { type: "forget" }
  /** The page has taken in one part of the plan with this id. */
  | { type: "taken"; id: number };

/** Long lists come back in parts, as JSON text: the drafts to add as new
 * contacts (`ImportCommit["add"]`), the fill-ins with their filled-in
 * contacts, and the persons waiting for the user. */
export type PlanPart = { contacts: string } | { enrich: string } | { filled: string } | { pending: string };

export type FromWorker =
  | { type: "progress"; id: number; rows: number }
  | { type: "read"; id: number; summary: ReadSummary }
  | { type: "planPart"; id: number; part: PlanPart }
  | { type: "planned"; id: number; hasPlan: boolean; report: ImportReportTexts }
  | { type: "failed"; id: number; message: string }
  /** The worker's copy of the address book could not take an edit: it
   * plans nothing any more, and the page starts a new worker. */
  | { type: "broken"; message: string };

/** The page's word that it has taken in one part of a plan. */
export type PartTaken = Extract<ToWorker, { type: "taken" }>;

export const importProtocol: JobProtocol<ToWorker, FromWorker> = {
  answer: (message) => {
    switch (message.type) {
      case "broken":
        return { is: "broken", message: message.message };
      case "progress":
        return { job: message.id, is: "news" };
      case "planPart":
        return { job: message.id, is: "part" };
      case "failed":
        return { job: message.id, is: "failed", message: message.message };
      default:
        return { job: message.id, is: "done" };
    }
  },
  taken: (id) => ({ type: "taken", id }),
  takenOf: (message) => (message.type === "taken" ? message.id : undefined),
};
