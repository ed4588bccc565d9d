// Rows that a stored contact already holds field for field: such a row is
// that contact and nobody else, whatever namesakes the address book has.

import { combineNotes, contactDetailFields, type Contact } from "../../model";
import type { GroupsToJoin } from "./joinedGroups";
import { emptyNameKey, unmemoizedNameKey } from "./keys";
import type { StoredContactsIndex } from "./storedIndex";

const blanks = /\s+/g;

/** Equal regardless of letter case and blanks. */
function sameText(a: string | undefined, b: string | undefined): boolean {
  return (a ?? "").toLowerCase().replace(blanks, "") === (b ?? "").toLowerCase().replace(blanks, "");
}

/** The stored contact has the row's name, every other field the row fills,
 * and its notes already hold the row's notes. */
export function holdsRow(stored: Contact, row: Contact): boolean {
  if (!sameText(stored.firstName, row.firstName) || !sameText(stored.lastName, row.lastName)) return false;
  for (const field of contactDetailFields) {
    const value = row[field];
    if (value !== undefined && value.trim() !== "" && !sameText(stored[field], value)) return false;
  }
  return row.notes === undefined || row.notes.trim() === "" || combineNotes(stored.notes, row.notes) === stored.notes;
}

/** The stored contact that holds the row: of several, the first that is in
 * every group the row names already, else the first. Only contacts of the
 * same name can hold it, so only they are looked at. */
export function storedHolder(
  index: StoredContactsIndex,
  row: Contact,
  groups: readonly string[],
  toJoin: GroupsToJoin,
): Contact | undefined {
  const name = unmemoizedNameKey(row);
  if (name === emptyNameKey) return undefined;
  let holder: Contact | undefined;
  for (const stored of index.under("name", name) ?? []) {
    if (!holdsRow(stored, row)) continue;
    if (toJoin(stored.id, groups).length === 0) return stored;
    holder ??= stored;
  }
  return holder;
}
