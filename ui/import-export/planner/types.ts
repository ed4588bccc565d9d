// What the import planner finds and decides, before anything is stored.

import type { Contact, Enrichment, ImportDraft, TempDraft } from "../../model";

export type DuplicateReason = "email" | "phone" | "name";

/** Contacts, stored or temporary, that may be one person. */
export interface DuplicateCandidate {
  /** "email:<key>|<c>", "phone:<key>|<c>" or "name:<key>", where <c> is the
   * number of the name cluster under that key. */
  key: string;
  reason: DuplicateReason;
  /** Two or more contacts, each at most once. */
  contacts: Contact[];
}

/** The normalised first and last name of a contact. */
export interface NameParts {
  first: string;
  last: string;
}

/** The name parts of each contact met in one planning run, computed once. */
export type NamePartsMemo = Map<Contact, NameParts>;

/** One person whose records contradict each other, waiting for the user. */
export interface ImportConflict {
  key: string;
  reason: DuplicateReason;
  /** Ids of the stored contacts in the case, possibly none. */
  existingIds: string[];
  /** At least one. */
  drafts: TempDraft[];
  /** Stored and temporary, as they were at planning time; two or more. */
  contacts: Contact[];
}

export interface ImportPlan {
  /** New contacts. */
  ready: ImportDraft[];
  enrich: Enrichment[];
  pending: ImportConflict[];
  /** Drafts folded into another contact or draft without a conflict. */
  collapsedCopies: number;
  /** Stored persons that the files hold and that the import leaves as they
   * are, since it would add nothing to them. */
  unchanged: number;
}
