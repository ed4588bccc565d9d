// What the forms and the list import hand to the store's actions. The store
// takes these as they are: it neither trims nor checks them.

import type { Attendee, Contact, Database, EditableContactField, GroupColor, MergeFieldName } from "../model";

/** The editable fields of a contact. A field without value clears the
 * stored one on update. */
export type ContactFields = Pick<Contact, EditableContactField>;

export interface GroupFields {
  name: string;
  description?: string;
  color: GroupColor;
}

export interface NewGroupFields extends GroupFields {
  contactIds?: string[];
}

/** The groups a bulk action adds contacts to: existing ones by id, new
 * ones by name (created unless a group of that name exists by then). */
export interface GroupChoice {
  groupIds: readonly string[];
  newNames: readonly string[];
}

export interface EventFields {
  name: string;
  description?: string;
  /** ISO 8601 UTC text of the chosen day at local noon. */
  eventDate: string;
  location?: string;
}

export interface NewEventFields extends EventFields {
  attendees?: Attendee[];
}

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

export interface TempDraft {
  /** "entwurf-<n>" (or "entwurf-<k>-<n>"): no stored contact's id. */
  tempId: string;
  draft: ImportDraft;
}

/** Field name (notes included) → the chosen text; an empty text clears the
 * field, an entry without value is skipped. */
export type ContactOverrides = Partial<Record<MergeFieldName | "notes", string | undefined>>;

/** What the conflict queue decided. Ids may be stored contacts' ids or
 * temporary ids of the case's drafts. */
export type ConflictResolution =
  | { kind: "merge"; targetId: string; sourceIds: string[]; overrides: ContactOverrides }
  | { kind: "distinct"; existingIds: string[] };

/** One contact for `bulkAddContacts`; a missing `groups` counts as none. */
export interface NewContactItem {
  contact: ContactFields;
  groups?: string[];
}

export interface UndoSlot {
  label: string;
  /** The whole database just before the change. */
  db: Database;
  /** Milliseconds since the epoch. */
  expiresAt: number;
}

export interface ReplaceOptions {
  undoable?: boolean;
}
