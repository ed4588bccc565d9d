// The German order of the texts a column sorts by, kept from one version of
// the contacts to the next. Collating is what a sort at 50,000 contacts
// spends its time on, so the sorted distinct texts are kept: a changed
// contact only has its new text inserted, and a column the user has not
// sorted by yet is put in order in the background, a slice per task.

import { compareGerman, stepSliceMs } from "../model";

export interface TextOrder {
  /** Rank of every non-empty text; texts the collator holds equal share one. */
  rankOf: ReadonlyMap<string, number>;
  size: number;
}

interface Kept {
  /** Distinct non-empty texts in German order; may hold texts no contact
   * has any more. */
  sorted: string[];
  /** Whether each text collates equal to the one before it. */
  ties: boolean[];
  order: TextOrder;
}

const kept = new Map<string, Kept>();
const keptListeners = new Set<(name: string) => void>();

/** Calls `listener` with a column's name whenever the background has put
 * its texts in order; the returned function stops that. */
export function onTextOrderKept(listener: (name: string) => void): () => void {
  keptListeners.add(listener);
  return () => keptListeners.delete(listener);
}

function distinctTexts(texts: readonly string[]): string[] {
  const distinct = new Set<string>();
  for (const text of texts) if (text !== "") distinct.add(text);
  return [...distinct];
}

function tiesOf(sorted: readonly string[]): boolean[] {
  return sorted.map((text, i) => i > 0 && compareGerman(sorted[i - 1], text) === 0);
}

function ranked(sorted: string[], ties: boolean[]): Kept {
  const rankOf = new Map<string, number>();
  let rank = 0;
  for (let i = 0; i < sorted.length; i++) {
    if (i > 0 && !ties[i]) rank++;
    rankOf.set(sorted[i], rank);
  }
  return { sorted, ties, order: { rankOf, size: rank + 1 } };
}

/** The first index whose text sorts after `text`. */
function insertionPoint(sorted: readonly string[], text: string): number {
  let low = 0;
  let high = sorted.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (compareGerman(sorted[middle], text) <= 0) low = middle + 1;
    else high = middle;
  }
  return low;
}

function merged(sorted: readonly string[], added: readonly string[]): string[] {
  const result: string[] = [];
  let i = 0;
  let j = 0;
  while (i < sorted.length && j < added.length) {
    if (compareGerman(sorted[i], added[j]) <= 0) result.push(sorted[i++]);
    else result.push(added[j++]);
  }
  while (i < sorted.length) result.push(sorted[i++]);
  while (j < added.length) result.push(added[j++]);
  return result;
}

/** The order of the texts under `name` (a column), reusing what is kept. */
export function textOrder(name: string, texts: readonly string[]): TextOrder {
  const before = kept.get(name);
  if (before !== undefined) {
    const missing = new Set<string>();
    for (const text of texts) if (text !== "" && !before.order.rankOf.has(text)) missing.add(text);
    if (missing.size === 0) return before.order;
    // Stale texts may stay, but not pile up: past twice the size it starts over.
    if (missing.size * 4 < texts.length && before.sorted.length < texts.length * 2) {
      let next: Kept;
      if (missing.size < 64) {
        const sorted = before.sorted.slice();
        const ties = before.ties.slice();
        for (const text of missing) {
          // Between two texts that collate equal only an equal one can land,
          // so only the new text's own ties need asking.
          const at = insertionPoint(sorted, text);
          sorted.splice(at, 0, text);
          ties.splice(at, 0, at > 0 && compareGerman(sorted[at - 1], text) === 0);
          if (at + 1 < sorted.length) ties[at + 1] = compareGerman(text, sorted[at + 1]) === 0;
        }
        next = ranked(sorted, ties);
      } else {
        const sorted = merged(before.sorted, [...missing].sort(compareGerman));
        next = ranked(sorted, tiesOf(sorted));
      }
      kept.set(name, next);
      return next.order;
    }
  }
  const sorted = distinctTexts(texts).sort(compareGerman);
  const next = ranked(sorted, tiesOf(sorted));
  kept.set(name, next);
  return next.order;
}

export function hasTextOrder(name: string): boolean {
  return kept.has(name);
}

/** Puts the texts in order without holding the page up for long, a slice
 * per task of at most `budget` comparisons or `stepSliceMs`, whichever comes
 * first: the distinct texts, a merge sort that stops and goes on in the
 * next task, the ties, the ranks. Does
 * nothing when an order is kept already, unless `refresh` is set and the
 * kept order lacks some of the texts: a change that brought many at once
 * (an import) would have the list sort them all when it is next shown. An
 * order kept meanwhile by `textOrder` wins. The returned function stops it. */
export function prepareTextOrder(
  name: string,
  texts: () => readonly string[],
  budget = 20_000,
  done: () => void = () => {},
  refresh = false,
): () => void {
  const base = kept.get(name);
  if (base !== undefined && !refresh) {
    done();
    return () => {};
  }
  let cancelled = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  // Looking up or adding a text costs far less than comparing two.
  const lookups = budget * 4;

  let all: readonly string[] = [];
  let read = 0;
  const distinct = new Set<string>();
  let source: string[] = [];
  let target: string[] = [];
  let width = 1;
  let start = 0;
  let i = 0;
  let j = 0;
  let out = 0;
  const ties: boolean[] = [];
  const rankOf = new Map<string, number>();
  let rank = 0;
  let phase: "texts" | "check" | "distinct" | "sort" | "ties" | "ranks" = "texts";

  /** Whether a slice's time is up; the clock is read every 256 steps. */
  const timeUp = (steps: number, until: number): boolean => (steps & 255) === 0 && performance.now() >= until;

  /** A kept order that ranks every text needs nothing. */
  const check = (until: number): boolean => {
    const { rankOf: ranked } = base!.order;
    const end = Math.min(read + lookups, all.length);
    while (read < end) {
      const text = all[read++];
      if (text !== "" && !ranked.has(text)) {
        read = 0;
        phase = "distinct";
        return false;
      }
      if (timeUp(read, until)) break;
    }
    return read === all.length;
  };

  const sortSlice = (until: number): void => {
    let spent = 0;
    const n = source.length;
    // The clock is read only now and then; reading it costs as much as a
    // comparison.
    const overdue = () => spent >= budget || ((spent & 255) === 0 && performance.now() >= until);
    while (width < n && !overdue()) {
      const middle = Math.min(start + width, n);
      const end = Math.min(start + 2 * width, n);
      if (out === start && i === 0 && j === 0) {
        i = start;
        j = middle;
      }
      while (i < middle && j < end) {
        if (overdue()) break;
        spent++;
        if (compareGerman(source[i], source[j]) <= 0) target[out++] = source[i++];
        else target[out++] = source[j++];
      }
      // Paused within a merge: it goes on from here in the next slice.
      if (i < middle && j < end) break;
      while (i < middle) target[out++] = source[i++];
      while (j < end) target[out++] = source[j++];
      start = end;
      i = 0;
      j = 0;
      if (start >= n) {
        [source, target] = [target, source];
        width *= 2;
        start = 0;
        out = 0;
      }
    }
    if (width >= n) phase = "ties";
  };

  const step = (): void => {
    if (cancelled) return;
    const until = performance.now() + stepSliceMs;
    if (kept.get(name) !== base) return done();
    switch (phase) {
      case "texts":
        all = texts();
        phase = base === undefined ? "distinct" : "check";
        break;
      case "check":
        if (check(until)) return done();
        break;
      case "distinct": {
        // Adding a text the page has not hashed yet costs about as much as
        // comparing two: these steps keep to the slice's time as well.
        const end = Math.min(read + lookups, all.length);
        while (read < end) {
          const text = all[read++];
          if (text !== "") distinct.add(text);
          if (timeUp(read, until)) break;
        }
        if (read === all.length) {
          source = [...distinct];
          target = new Array(source.length);
          phase = "sort";
        }
        break;
      }
      case "sort":
        sortSlice(until);
        break;
      case "ties": {
        const end = Math.min(ties.length + budget, source.length);
        while (ties.length < end) {
          const at = ties.length;
          ties.push(at > 0 && compareGerman(source[at - 1], source[at]) === 0);
          if ((at & 255) === 0 && performance.now() >= until) break;
        }
        if (ties.length === source.length) phase = "ranks";
        break;
      }
      case "ranks": {
        const end = Math.min(rankOf.size + lookups, source.length);
        for (let at = rankOf.size; at < end; ) {
          if (at > 0 && !ties[at]) rank++;
          rankOf.set(source[at++], rank);
          if (timeUp(at, until)) break;
        }
        if (rankOf.size === source.length) {
          kept.set(name, { sorted: source, ties, order: { rankOf, size: rank + 1 } });
          for (const listener of [...keptListeners]) listener(name);
          return done();
        }
        break;
      }
    }
    timer = setTimeout(step, 0);
  };
  timer = setTimeout(step, 0);
  return () => {
    cancelled = true;
    clearTimeout(timer);
  };
}

/** Forgets every kept order (for tests). */
export function forgetTextOrders(): void {
  kept.clear();
}
