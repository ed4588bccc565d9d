// An import's commit made ready: its new contacts made and the fill-ins of
// stored contacts worked out, by the import's worker or by the store.

import { newContact, type ContactFields } from "./contactFields";
import type { Enrichment, ImportCommit, PreparedImport } from "./importDrafts";
import { fillInMerge, sameAfterFillIn } from "./merge";
import { newId } from "./database";
import type { Contact } from "./types";

export interface NewContactDraft {
  contact: Contact;
  groups?: readonly string[];
}

/** Each draft's contact with a new id, in order. */
export function draftsToContacts(
  drafts: readonly { contact: ContactFields; groups?: readonly string[] }[],
  now: string,
  idFor: (index: number) => string = () => newId(),
): NewContactDraft[] {
  return drafts.map((draft, index) => ({ contact: newContact(draft.contact, idFor(index), now), groups: draft.groups }));
}

/** The commit with its new contacts made, each with a new id and `now` as
 * both stamps; given the stored contacts, with its fill-ins worked out. */
export function prepareImport({ add, enrich }: ImportCommit, now: string, stored?: readonly Contact[]): PreparedImport {
  const contacts = add.map((draft) => ({ contact: newContact(draft.contact, newId(), now), groups: draft.groups }));
  if (stored === undefined) return { contacts, enrich, now };
  return { contacts, enrich, now, filled: [...fillInTargets(stored, enrich, now)] };
}

/** The stored contacts that the enrichments name, each filled in from them
 * in turn (only empty fields filled, notes combined) with `updatedAt` =
 * now; null for one they would leave as it is. */
export function fillInTargets(stored: readonly Contact[], enrich: readonly Enrichment[], now: string): Map<string, Contact | null> {
  const fillIns = new Map<string, Enrichment[]>();
  for (const enrichment of enrich) {
    const list = fillIns.get(enrichment.targetId);
    if (list === undefined) fillIns.set(enrichment.targetId, [enrichment]);
    else list.push(enrichment);
  }
  const filled = new Map<string, Contact | null>();
  for (let i = 0; filled.size < fillIns.size && i < stored.length; i++) {
    const contact = stored[i];
    const list = fillIns.get(contact.id);
    if (list === undefined || filled.has(contact.id)) continue;
    let merged = contact;
    for (const { source } of list) merged = fillInMerge(merged, source.contact as unknown as Contact);
    filled.set(contact.id, sameAfterFillIn(contact, merged) ? null : { ...merged, updatedAt: now });
  }
  return filled;
}
