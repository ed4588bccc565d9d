// Long lists cross between the page and the import's worker in parts, so
// that no single message takes the page long to copy or to take in.

import { weightedParts } from "../../model";

/** Contacts or drafts per part: writing or reading the text of one takes
 * the page a millisecond or two. */
export const partSize = 500;

/** The list in parts of about `size`, counting each element by `weight`. */
export function inParts<T>(list: readonly T[], weight: (element: T) => number = () => 1, size = partSize): T[][] {
  return Array.from(weightedParts(list, weight, size));
}
