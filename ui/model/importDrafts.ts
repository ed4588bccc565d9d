// What the list import makes of a file's rows and hands over, from its
// worker to the page and from the page to the store.

import type { ContactFields } from "./contactFields";
import type { Contact } from "./types";

/** Where an imported draft came from; the store does not read it. */
export interface DraftSource {
  /** The CSV file's name or the trimmed name of a workbook sheet. */
  label: string;
  year?: number;
}

export interface ImportDraft {
  contact: ContactFields;
  /** Group names as read. */
  groups: string[];
  source?: DraftSource;
}

export interface TempDraft {
  /** "entwurf-<n>" (or "entwurf-<k>-<n>"): no stored contact's id. */
  tempId: string;
  draft: ImportDraft;
}

/** A fill-in of a stored contact from the combined draft. */
export interface Enrichment {
  targetId: string;
  source: { contact: ContactFields; groups: string[] };
}

export interface ImportCommit {
  add: ImportDraft[];
  enrich: Enrichment[];
}

/** An import's commit made ready ahead of time, away from the page's thread
 * when it is large: the new contacts with their ids, stamped with `now`,
 * the time the whole commit uses, and perhaps the fill-ins worked out. */
export interface PreparedImport {
  contacts: { contact: Contact; groups: string[] }[];
  enrich: Enrichment[];
  now: string;
  /** Each enriched contact's id with its filled-in record, or null when it
   * gains no field; worked out from the stored contacts as they are when
   * the import is committed. */
  filled?: [string, Contact | null][];
}
