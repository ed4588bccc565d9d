// The messages between the page and the import's worker, which reads the
// files and plans the import away from the page's thread. The worker keeps
// a copy of the stored contacts, groups and distinct-person sets that the
// page brings up to date with the records that changed.

import type { Contact, DistinctPersonSet, Group } from "../../model";
import type { Enrichment, ImportDraft } from "../../store";
import type { ImportConflict, ImportPlan } from "../planner";

/** A list file's bytes, or why they could not be read. */
export type FileBytes = { name: string; type: string } & ({ bytes: ArrayBuffer } | { message: string });

/** One sheet to choose from, as the sheet selection shows it. */
export interface SheetOption {
  key: string;
  fileName: string;
  sheetName: string;
  rowCount: number;
  contactCount: number;
  examples: string[];
  groupName?: string;
}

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

/** One replacement in a record list, as a list's `splice` makes it. */
export interface ListEdit<T> {
  start: number;
  deleteCount: number;
  insert: T[];
}

export type BookEdit =
  | { part: "contacts"; edit: ListEdit<Contact> }
  | { part: "groups"; edit: ListEdit<Group> }
  | { part: "distinctPersons"; sets: DistinctPersonSet[] };

/** The drafts and texts of the chosen files and sheets, and the plan of
 * their drafts, which is null when they gave none. */
export interface PlanOutcome {
  plan: ImportPlan | null;
  lines: string[];
  problems: string[];
  fileCount: number;
}

export type ToWorker =
  | { type: "read"; id: number; files: FileBytes[] }
  | { type: "book"; edits: BookEdit[] }
  | { type: "plan"; id: number; selected: string[]; nowIso: string }
  | { type: "forget" };

/** Long lists come in parts, so that no single message takes the page long
 * to take in. */
export type PlanPart = { ready: ImportDraft[] } | { enrich: Enrichment[] } | { pending: ImportConflict[] };

export type FromWorker =
  | { type: "progress"; id: number; rows: number }
  | { type: "read"; id: number; summary: ReadSummary }
  | { type: "planPart"; id: number; part: PlanPart }
  | { type: "planned"; id: number; collapsedCopies: number; unchanged: number; hasPlan: boolean; lines: string[]; problems: string[]; fileCount: number }
  | { type: "failed"; id: number; message: string };
