import type { Group } from "../model";

// The pickers compare with the default locale, unlike the contact list.
const defaultCollator = new Intl.Collator();

export function offeredGroups(groups: readonly Group[], excludeIds?: ReadonlySet<string>): Group[] {
  const offered = excludeIds === undefined ? groups.slice() : groups.filter((group) => !excludeIds.has(group.id));
  return offered.sort((a, b) => defaultCollator.compare(a.name, b.name));
}

export interface PickerChoice {
  /** The group that the field names, in any letter case. */
  named: Group | null;
  /** Ticked ids in ticking order, then the named group's when not ticked. */
  ids: string[];
  /** The field's text when it names no group; at most one. */
  newNames: string[];
}

export function pickerChoice(ticked: readonly string[], typed: string, groups: readonly Group[]): PickerChoice {
  const text = typed.trim();
  const key = text.toLowerCase();
  const named = text === "" ? null : (groups.find((group) => group.name.toLowerCase() === key) ?? null);
  const ids = ticked.slice();
  if (named !== null && !ids.includes(named.id)) ids.push(named.id);
  return { named, ids, newNames: text !== "" && named === null ? [text] : [] };
}
