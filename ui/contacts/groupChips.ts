import type { GroupSize } from "../model";
import { groupChipLimit } from "./contactsView";

/** The filter chips: groups without any member among the searched active
 * contacts are left out unless active. */
export function groupChips(sizes: readonly GroupSize[], activeGroups: ReadonlySet<string>): GroupSize[] {
  return sizes.filter((chip) => chip.count > 0 || activeGroups.has(chip.group.id));
}

/** The chips the row shows: all when expanded, else the first ones and every
 * active chip beyond them, in chip order. */
export function shownChips(chips: readonly GroupSize[], expanded: boolean, activeGroups: ReadonlySet<string>): GroupSize[] {
  if (expanded || chips.length <= groupChipLimit) return chips.slice();
  return chips.filter((chip, index) => index < groupChipLimit || activeGroups.has(chip.group.id));
}
