// Long lists cross between the page and the import's worker in parts, so
// that no single message takes the page long to copy or to take in.

/** Contacts or drafts per part: writing or reading the text of one takes
 * the page a millisecond or two. */
export const partSize = 500;

/** The list in parts of at most `size`, counting each element by `weight`. */
export function inParts<T>(list: readonly T[], weight: (element: T) => number = () => 1, size = partSize): T[][] {
  const parts: T[][] = [];
  let part: T[] = [];
  let load = 0;
  for (const element of list) {
    part.push(element);
    load += weight(element);
    if (load >= size) {
      parts.push(part);
      part = [];
      load = 0;
    }
  }
  if (part.length > 0) parts.push(part);
  return parts;
}
