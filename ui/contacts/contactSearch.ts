// The search over positions: which contacts a query keeps.

import { contactSearchSeparator as separator, contactSearchText, matchesContactSearch, type Contact, type Group } from "../model";

/** The lower-cased names of each contact's groups, joined, by position. */
export function groupSearchTexts(groups: readonly Group[], members: ReadonlyMap<Group, Int32Array>, size: number): (string | undefined)[] {
  const texts: (string | undefined)[] = new Array(size).fill(undefined);
  for (const group of groups) {
    const name = group.name.toLowerCase();
    for (const position of members.get(group) ?? []) {
      const before = texts[position];
      texts[position] = before === undefined ? name : before + separator + name;
    }
  }
  return texts;
}

/** Fills the search texts of the contacts ahead of the first search, a slice
 * per task; the returned function stops it. */
export function warmSearchTexts(contacts: readonly Contact[], slice = 2000): () => void {
  let next = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const step = () => {
    const end = Math.min(contacts.length, next + slice);
    for (; next < end; next++) contactSearchText(contacts[next]);
    timer = next < contacts.length ? setTimeout(step, 0) : undefined;
  };
  timer = setTimeout(step, 0);
  return () => clearTimeout(timer);
}

/** The marks of the last queries over the same contacts and toggle: a query
 * typed again (after a backspace) is not searched again, and a longer one
 * only looks again at the contacts a shorter one kept. */
export class SearchCache {
  private key: { contacts: readonly Contact[]; showArchived: boolean; groupTexts: unknown } | null = null;
  private readonly masks = new Map<string, Uint8Array>();

  constructor(private readonly limit = 16) {}

  /** The cache for these inputs; forgets everything when they changed. */
  forInputs(contacts: readonly Contact[], showArchived: boolean, groupTexts: unknown): this {
    const key = this.key;
    if (key === null || key.contacts !== contacts || key.showArchived !== showArchived || key.groupTexts !== groupTexts) {
      this.key = { contacts, showArchived, groupTexts };
      this.masks.clear();
    }
    return this;
  }

  get(query: string): Uint8Array | undefined {
    return this.masks.get(query);
  }

  /** The mask of the longest kept query that the query contains. */
  narrowest(query: string): Uint8Array | null {
    let best: string | null = null;
    for (const kept of this.masks.keys()) {
      if (kept !== "" && query.includes(kept) && (best === null || kept.length > best.length)) best = kept;
    }
    return best === null ? null : this.masks.get(best)!;
  }

  set(query: string, mask: Uint8Array): void {
    this.masks.delete(query);
    this.masks.set(query, mask);
    if (this.masks.size > this.limit) this.masks.delete(this.masks.keys().next().value!);
  }
}

/** 1 at the position of every contact that the archive toggle and the search
 * keep. `search` is the text as typed; the group names are only asked for
 * when the query is not empty. */
export function searchMask(
  contacts: readonly Contact[],
  search: string,
  showArchived: boolean,
  groupTexts: () => readonly (string | undefined)[],
  groupNames: () => ReadonlyMap<string, readonly Group[]>,
  cache: SearchCache = new SearchCache(),
): Uint8Array {
  const query = search.trim().toLowerCase();
  const memo = cache.forInputs(contacts, showArchived, groupTexts);
  const known = memo.get(query);
  if (known !== undefined) return known;
  const mask = new Uint8Array(contacts.length);
  if (query === "") {
    for (let i = 0; i < contacts.length; i++) if (showArchived || !contacts[i].archived) mask[i] = 1;
  } else if (query.includes(separator)) {
    // Such a query could span two fields of the joined texts.
    const index = groupNames();
    for (let i = 0; i < contacts.length; i++) {
      const contact = contacts[i];
      const names = (index.get(contact.id) ?? []).map((group) => group.name);
      if ((showArchived || !contact.archived) && matchesContactSearch(contact, query, names)) mask[i] = 1;
    }
  } else {
    const texts = groupTexts();
    // Whatever holds the longer query holds the shorter one too.
    const narrowing = memo.narrowest(query);
    for (let i = 0; i < contacts.length; i++) {
      if (narrowing !== null && narrowing[i] === 0) continue;
      const contact = contacts[i];
      if (!showArchived && contact.archived) continue;
      if (contactSearchText(contact).includes(query) || texts[i]?.includes(query) === true) mask[i] = 1;
    }
  }
  memo.set(query, mask);
  return mask;
}
