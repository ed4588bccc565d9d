// Conflict cases for the review's tests, shaped as the import planner makes
// them.

import type { Contact, ImportDraft, TempDraft } from "../../../model";
import { draftsAsContacts, type ImportConflict } from "../../planner";

export const planTime = "2026-12-16T07:00:00.000Z";

/** A case of the stored contacts and the drafts, the drafts numbered from
 * `firstIndex` as in the import's draft list. */
export function conflictOf(key: string, stored: readonly Contact[], drafts: readonly ImportDraft[], firstIndex = 0): ImportConflict {
  const temps: TempDraft[] = drafts.map((draft, index) => ({ tempId: `entwurf-${firstIndex + index}`, draft }));
  return {
    key,
    reason: "email",
    existingIds: stored.map((contact) => contact.id),
    drafts: temps,
    contacts: [...stored, ...draftsAsContacts(temps, planTime)],
  };
}
