// The groups of one contact, set from a contact form. The general membership
// pass looks at every member of every group; for one contact only the groups
// that hold it or bear one of the names can change, so the pass runs over
// those alone and its result is put back in place.

import { setGroupMemberships, type Database, type Group } from "../model";

/** Makes the contact a member of exactly the named groups, creating missing
 * ones; the same result as `setGroupMemberships` with this one assignment. A
 * new contact is in no group yet, so none has to be searched for it. */
export function setGroupsOfContact(
  db: Database,
  contactId: string,
  names: readonly string[],
  now: string,
  isNew = false,
): Database {
  const keys = new Set<string>();
  for (const name of names) {
    const key = name.trim().toLowerCase();
    if (key !== "") keys.add(key);
  }
  const places: number[] = [];
  const relevant: Group[] = [];
  for (let i = 0; i < db.groups.length; i++) {
    const group = db.groups[i];
    if (keys.has(group.name.toLowerCase()) || (!isNew && group.contactIds.indexOf(contactId) >= 0)) {
      places.push(i);
      relevant.push(group);
    }
  }
  const part = setGroupMemberships({ ...db, groups: relevant }, [{ contactId, names }], now);
  if (part.groups === relevant) return db;

  const groups = db.groups.slice();
  for (let j = 0; j < places.length; j++) groups[places[j]] = part.groups[j];
  for (let j = places.length; j < part.groups.length; j++) groups.push(part.groups[j]);
  return { ...db, groups };
}
