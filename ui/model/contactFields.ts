import type { Contact } from "./types";

// The fields of a contact that a person fills in; the form, the store and the
// merge go by these lists.

/** The optional texts of a contact other than its notes, in the order of its
 * form. */
export const contactDetailFields = [
  "email",
  "phone",
  "mobile",
  "company",
  "street",
  "city",
  "zip",
  "country",
  "birthday",
] as const satisfies readonly (keyof Contact)[];

/** The fields of a contact that its form edits, in the form's order. */
export const editableContactFields = [
  "firstName",
  "lastName",
  ...contactDetailFields,
  "notes",
  "archived",
] as const satisfies readonly (keyof Contact)[];

export type EditableContactField = (typeof editableContactFields)[number];

/** The editable fields of a contact. A field without value clears the
 * stored one on update. */
export type ContactFields = Pick<Contact, EditableContactField>;

/** The fields that hold a value, in the form's order, then the id and the
 * times. Built without taking fields out again: an import makes tens of
 * thousands of these, and objects that lose fields are slow to read and to
 * write out. */
export function newContact(fields: ContactFields, id: string, now: string): Contact {
  const contact: Partial<Contact> = {};
  const target = contact as Record<string, unknown>;
  for (const key of editableContactFields) if (fields[key] !== undefined) target[key] = fields[key];
  contact.id = id;
  contact.createdAt = now;
  contact.updatedAt = now;
  return contact as Contact;
}
