// What the list can work out ahead for every contact runs in the
// background, a slice of contacts per task, so that a list of 50,000 never
// holds the page for long.

/** Calls `visit` for every contact, `slice` of them per task, then `done`;
 * the returned function stops it. */
export function eachContactInSlices<C>(
  contacts: readonly C[],
  visit: (contact: C) => void,
  { slice = 2000, done = () => {} }: { slice?: number; done?: () => void } = {},
): () => void {
  let next = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const step = () => {
    const end = Math.min(contacts.length, next + slice);
    for (; next < end; next++) visit(contacts[next]);
    if (next < contacts.length) {
      timer = setTimeout(step, 0);
      return;
    }
    timer = undefined;
    done();
  };
  timer = setTimeout(step, 0);
  return () => clearTimeout(timer);
}
