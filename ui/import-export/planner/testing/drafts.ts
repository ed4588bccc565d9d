import type { ContactFields, ImportDraft } from "../../../model";

// Small drafts for tests, shaped as the list import hands them over.

export function draft(fields: Partial<ContactFields> = {}, groups: string[] = []): ImportDraft {
  return { contact: { firstName: "", lastName: "", archived: false, ...fields }, groups };
}
