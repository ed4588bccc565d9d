// What the forms and the list import hand to the store's actions. The store
// takes these as they are: it neither trims nor checks them.

import type { Attendee, ContactFields, Database, GroupColor, MergeFieldName } from "../model";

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
