// A long list cut into parts for the way between the page and a worker: each
// part is one message, taken in a task of its own, so that no single message
// takes long to copy or to take in.

/** The list's elements in order, in parts that end once their elements weigh
 * `size` or more together (the last one less); an empty list gives none. */
export function* weightedParts<T>(list: readonly T[], weight: (element: T) => number, size: number): Generator<T[], void, void> {
  let start = 0;
  let load = 0;
  for (let i = 0; i < list.length; i++) {
    load += weight(list[i] as T);
    if (load < size) continue;
    yield list.slice(start, i + 1);
    start = i + 1;
    load = 0;
  }
  if (start < list.length) yield list.slice(start);
}
