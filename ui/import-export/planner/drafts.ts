// Drafts during planning: their temporary ids and contacts, the folding of
// several drafts of one person into one, and the choice of the stored
// contact that a fill-in goes to.

import { contactDetailFields, fieldValue, fillInMerge, type Contact, type ContactFields, type ImportDraft, type TempDraft } from "../../model";

export type CombinedDraft = Required<Omit<ImportDraft, "source">>;

/** "entwurf-<i>" by the draft's position in the import's list, unless one of
 * these ids is taken: a stored contact (from an edited or foreign file) may
 * carry any id. Then "entwurf-<k>-<i>" with the first <k> that gives ids no
 * taken one equals, so a temporary id always names a draft. */
export function tempDraftsOf(drafts: readonly ImportDraft[], taken: { has(id: string): boolean } = new Set()): TempDraft[] {
  const free = (prefix: string) => drafts.every((_, index) => !taken.has(`${prefix}${index}`));
  let prefix = "entwurf-";
  for (let round = 1; !free(prefix); round++) prefix = `entwurf-${round}-`;
  return drafts.map((draft, index) => ({ tempId: `${prefix}${index}`, draft }));
}

/** Each draft seen as a contact: its fields, its temporary id, and the one
 * planning time as both stamps. */
export function draftsAsContacts(drafts: readonly TempDraft[], time: string): Contact[] {
  return drafts.map(({ tempId, draft }) => ({ ...draft.contact, id: tempId, createdAt: time, updatedAt: time }));
}

const richnessFields = [...contactDetailFields, "notes", "avatarFile"] as const satisfies readonly (keyof Contact)[];

function filledCount(contact: Contact): number {
  let count = 0;
  for (const field of richnessFields) if (fieldValue(contact, field) !== "") count++;
  return count;
}

/** The contact with the most filled fields; the earlier one on a tie. The
 * list must not be empty. */
export function richestContact(contacts: readonly Contact[]): Contact {
  if (contacts.length === 0) throw new Error("richestContact braucht mindestens einen Kontakt");
  let best = contacts[0];
  let bestCount = filledCount(best);
  for (let i = 1; i < contacts.length; i++) {
    const count = filledCount(contacts[i]);
    if (count > bestCount) {
      best = contacts[i];
      bestCount = count;
    }
  }
  return best;
}

function asContact(fields: ContactFields): Contact {
  return { ...fields, id: "", createdAt: "", updatedAt: "" };
}

function fieldsOf(contact: Contact): ContactFields {
  // avatarFile is never part of a draft, so nothing else is left over.
  const { id: _id, createdAt: _createdAt, updatedAt: _updatedAt, ...fields } = contact;
  return fields;
}

/** The first draft with the later ones folded in, in order: only empty
 * fields are filled, notes are combined, groups are added without repeats.
 * The list must not be empty; the result has no source. */
export function combineDrafts(drafts: readonly ImportDraft[]): CombinedDraft {
  if (drafts.length === 0) throw new Error("combineDrafts braucht mindestens einen Entwurf");
  let contact = asContact(drafts[0].contact);
  const groups = new Set(drafts[0].groups);
  for (let i = 1; i < drafts.length; i++) {
    contact = fillInMerge(contact, asContact(drafts[i].contact));
    for (const name of drafts[i].groups) groups.add(name);
  }
  return { contact: fieldsOf(contact), groups: [...groups] };
}
