// The German order of the texts a column sorts by, kept from one version of
// the contacts to the next. Collating is what a sort at 50,000 contacts
// spends its time on, so the sorted distinct texts are kept: a changed
// contact only has its new text inserted, and a column the user has not
// sorted by yet is put in order in the background, a slice per task.

import { compareGerman } from "../model";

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

/** Whether the order ranks every one of the texts. */
function ranksAll(order: TextOrder, texts: readonly string[]): boolean {
  for (const text of texts) if (text !== "" && !order.rankOf.has(text)) return false;
  return true;
}

/** Puts the texts in order without holding the page up for long: a merge
 * sort that stops after `budget` comparisons per task and goes on in the
 * next, then the ties, likewise. Does nothing when an order is kept already,
 * unless `refresh` is set and the kept order lacks some of the texts: a
 * change that brought many at once (an import) would have the list sort
 * them all when it is next shown. An order kept meanwhile by `textOrder`
 * wins. The returned function stops it. */
export function prepareTextOrder(
  name: string,
  texts: () => readonly string[],
  budget = 20_000,
  done: () => void = () => {},
  refresh = false,
): () => void {
  let cancelled = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const base = kept.get(name);
  if (base !== undefined && (!refresh || ranksAll(base.order, texts()))) {
    done();
    return () => {};
  }

  let source: string[] = [];
  let target: string[] = [];
  let ties: boolean[] = [];
  let width = 1;
  let start = 0;
  let i = 0;
  let j = 0;
  let out = 0;
  let started = false;

  const step = () => {
    if (cancelled) return;
    if (kept.get(name) !== base) return done();
    if (!started) {
      source = distinctTexts(texts());
      target = new Array(source.length);
      started = true;
      timer = setTimeout(step, 0);
      return;
    }
    let spent = 0;
    const n = source.length;
    while (width < n && spent < budget) {
      const middle = Math.min(start + width, n);
      const end = Math.min(start + 2 * width, n);
      if (out === start && i === 0 && j === 0) {
        i = start;
        j = middle;
      }
      while (i < middle && j < end && spent < budget) {
        spent++;
        if (compareGerman(source[i], source[j]) <= 0) target[out++] = source[i++];
        else target[out++] = source[j++];
      }
      if (spent >= budget && i < middle && j < end) break;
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
    // Sorted: the ties, as many comparisons a task.
    while (width >= n && ties.length < n && spent < budget) {
      const at = ties.length;
      ties.push(at > 0 && compareGerman(source[at - 1], source[at]) === 0);
      spent++;
    }
    if (width >= n && ties.length === n) {
      kept.set(name, ranked(source, ties));
      return done();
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
