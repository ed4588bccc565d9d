// The search over positions: which contacts a query keeps.

import { contactSearchSeparator as separator, contactSearchText, matchesContactSearch, runNow, type Contact, type Group, type Steps } from "../model";
import { replacedInPlace } from "./contactList";
import { eachContactInSlices } from "./contactSlices";

/** The lower-cased names of each contact's groups, joined, by position. */
export function groupSearchTexts(groups: readonly Group[], members: ReadonlyMap<Group, Int32Array>, size: number): (string | undefined)[] {
  return runNow(groupSearchTextsSteps(groups, members, size));
}

/** `groupSearchTexts`, yielding every few thousand members. */
export function* groupSearchTextsSteps(
  groups: readonly Group[],
  members: ReadonlyMap<Group, Int32Array>,
  size: number,
): Steps<(string | undefined)[]> {
  const texts: (string | undefined)[] = new Array(size).fill(undefined);
  let joined = 0;
  for (const group of groups) {
    const name = group.name.toLowerCase();
    for (const position of members.get(group) ?? []) {
      const before = texts[position];
      texts[position] = before === undefined ? name : before + separator + name;
      if (++joined === 5000) {
        joined = 0;
        yield;
      }
    }
  }
  return texts;
}

/** Fills the search texts of the contacts ahead of the first search, a slice
 * per task; the returned function stops it. */
export function warmSearchTexts(contacts: readonly Contact[], slice = 2000): () => void {
  return eachContactInSlices(contacts, contactSearchText, { slice });
}

/** The marks of the last queries over the same contacts and toggle: a query
 * typed again (after a backspace) is not searched again, and a longer one
 * only looks again at the contacts a shorter one kept. After a change of
 * some contacts in their places (an archive, an edit) the marks are kept and
 * only the replaced contacts are looked at again, once a mark is asked for. */
export class SearchCache {
  private key: { contacts: readonly Contact[]; showArchived: boolean; groupTexts: unknown } | null = null;
  private readonly masks = new Map<string, Uint8Array>();
  /** Kept marks that still tell of the contacts before the last change. */
  private readonly stale = new Set<string>();
  /** The places of the contacts that the last change replaced. */
  private replaced: Int32Array = new Int32Array(0);

  constructor(private readonly limit = 16) {}

  /** The cache for these inputs; forgets what no longer holds for them. */
  forInputs(contacts: readonly Contact[], showArchived: boolean, groupTexts: unknown): this {
    const key = this.key;
    if (key !== null && key.contacts === contacts && key.showArchived === showArchived && key.groupTexts === groupTexts) return this;
    const replaced = key !== null && key.showArchived === showArchived && key.groupTexts === groupTexts ? replacedInPlace(key.contacts, contacts) : null;
    this.key = { contacts, showArchived, groupTexts };
    // A mark already stale would need the changes before this one as well.
    for (const query of this.stale) this.masks.delete(query);
    this.stale.clear();
    if (replaced === null) {
      this.masks.clear();
      return this;
    }
    this.replaced = replaced;
    for (const query of this.masks.keys()) this.stale.add(query);
    return this;
  }

  /** The query's marks; a stale one is brought up to date with `test`. */
  get(query: string, test: (position: number) => boolean): Uint8Array | undefined {
    const mask = this.masks.get(query);
    if (mask === undefined || !this.stale.has(query)) return mask;
    // A new array: the old one may still stand behind an earlier result.
    const fresh = mask.slice();
    for (const position of this.replaced) fresh[position] = test(position) ? 1 : 0;
    this.stale.delete(query);
    this.masks.set(query, fresh);
    return fresh;
  }

  /** The up-to-date marks of the longest kept query that the query contains. */
  narrowest(query: string): Uint8Array | null {
    let best: string | null = null;
    for (const kept of this.masks.keys()) {
      if (kept === "" || this.stale.has(kept) || !query.includes(kept)) continue;
      if (best === null || kept.length > best.length) best = kept;
    }
    return best === null ? null : this.masks.get(best)!;
  }

  set(query: string, mask: Uint8Array): void {
    this.masks.delete(query);
    this.stale.delete(query);
    this.masks.set(query, mask);
    if (this.masks.size > this.limit) {
      const oldest = this.masks.keys().next().value!;
      this.masks.delete(oldest);
      this.stale.delete(oldest);
    }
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
  const shown = (contact: Contact) => showArchived || !contact.archived;
  let test: (position: number) => boolean;
  if (query === "") {
    test = (i) => shown(contacts[i]);
  } else if (query.includes(separator)) {
    // Such a query could span two fields of the joined texts.
    const index = groupNames();
    test = (i) => {
      const contact = contacts[i];
      return shown(contact) && matchesContactSearch(contact, query, (index.get(contact.id) ?? []).map((group) => group.name));
    };
  } else {
    const texts = groupTexts();
    test = (i) => {
      const contact = contacts[i];
      return shown(contact) && (contactSearchText(contact).includes(query) || texts[i]?.includes(query) === true);
    };
  }
  const known = memo.get(query, test);
  if (known !== undefined) return known;
  const mask = new Uint8Array(contacts.length);
  // Whatever holds the longer query holds the shorter one too.
  const narrowing = query === "" || query.includes(separator) ? null : memo.narrowest(query);
  for (let i = 0; i < contacts.length; i++) {
    if (narrowing !== null && narrowing[i] === 0) continue;
    if (test(i)) mask[i] = 1;
  }
  memo.set(query, mask);
  return mask;
}
