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
