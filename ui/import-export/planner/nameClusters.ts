// Whether two names may belong to one person, and the clusters of such names
// among contacts that share an e-mail address or a phone number.

import type { Contact } from "../../model";
import { nameParts } from "./keys";
import type { NamePartsMemo } from "./types";

/** Either part empty, or one begins with the other: "chris" and
 * "christian" are compatible, "anna" and "anne" are not. */
function partsCompatible(a: string, b: string): boolean {
  return a === "" || b === "" || a.startsWith(b) || b.startsWith(a);
}

export function namesCompatible(memo: NamePartsMemo, a: Contact, b: Contact): boolean {
  const partsA = nameParts(memo, a);
  const partsB = nameParts(memo, b);
  return partsCompatible(partsA.first, partsB.first) && partsCompatible(partsA.last, partsB.last);
}

// The members of a cluster are compatible with each other, so their
// non-empty first names are all beginnings of the longest one, and so are
// their last names. A name therefore fits every member exactly when it fits
// those two longest parts. The clusters are indexed by these parts, so that
// a company number shared by thousands of different names does not compare
// each name with every cluster.

interface Cluster {
  /** Its place in the order of opening. */
  order: number;
  members: Contact[];
  /** The longest first and last name among the members. */
  first: string;
  last: string;
}

type Part = "first" | "last";

/** The clusters by one longest part: by the part itself, and by each of its
 * beginnings. */
class PartIndex {
  private readonly exact = new Map<string, Cluster[]>();
  private readonly beginnings = new Map<string, Cluster[]>();

  constructor(private readonly part: Part) {}

  /** Records that the cluster's longest part grew from `from` to its
   * current value, which begins with `from`. */
  grown(cluster: Cluster, from: string): void {
    const to = cluster[this.part];
    listIn(this.exact, to).push(cluster);
    for (let length = from.length + 1; length <= to.length; length++) {
      listIn(this.beginnings, to.slice(0, length)).push(cluster);
    }
  }

  /** The clusters whose part fits the name; none means every cluster. */
  fitting(name: string): Cluster[] | undefined {
    if (name === "") return undefined;
    const found: Cluster[] = [];
    for (let length = 0; length < name.length; length++) {
      const beginning = name.slice(0, length);
      for (const cluster of this.exact.get(beginning) ?? []) {
        // A cluster stays listed under a part it has outgrown.
        if (cluster[this.part] === beginning) found.push(cluster);
      }
    }
    for (const cluster of this.beginnings.get(name) ?? []) found.push(cluster);
    return found;
  }
}

function listIn(map: Map<string, Cluster[]>, key: string): Cluster[] {
  let list = map.get(key);
  if (list === undefined) map.set(key, (list = []));
  return list;
}

/** The earliest cluster that takes both parts. */
function earliestHome(
  clusters: Cluster[],
  firsts: PartIndex,
  lasts: PartIndex,
  first: string,
  last: string,
): Cluster | undefined {
  const byFirst = firsts.fitting(first);
  const byLast = lasts.fitting(last);
  if (byFirst === undefined && byLast === undefined) return clusters[0];
  let pool: Cluster[];
  let check: Part | undefined;
  if (byFirst === undefined) pool = byLast!;
  else if (byLast === undefined) pool = byFirst;
  else if (byFirst.length <= byLast.length) [pool, check] = [byFirst, "last"];
  else [pool, check] = [byLast, "first"];

  let home: Cluster | undefined;
  for (const cluster of pool) {
    if (home !== undefined && cluster.order > home.order) continue;
    if (check === "last" && !partsCompatible(last, cluster.last)) continue;
    if (check === "first" && !partsCompatible(first, cluster.first)) continue;
    home = cluster;
  }
  return home;
}

/** Each contact joins the first cluster whose every member is compatible
 * with it, else opens a new one; the clusters of two or more, in the order
 * they were opened. */
export function nameClusters(memo: NamePartsMemo, contacts: readonly Contact[]): Contact[][] {
  const clusters: Cluster[] = [];
  const firsts = new PartIndex("first");
  const lasts = new PartIndex("last");
  for (const contact of contacts) {
    const { first, last } = nameParts(memo, contact);
    const home = earliestHome(clusters, firsts, lasts, first, last);
    if (home === undefined) {
      const opened: Cluster = { order: clusters.length, members: [contact], first, last };
      clusters.push(opened);
      firsts.grown(opened, "");
      lasts.grown(opened, "");
      continue;
    }
    home.members.push(contact);
    if (first.length > home.first.length) {
      const before = home.first;
      home.first = first;
      firsts.grown(home, before);
    }
    if (last.length > home.last.length) {
      const before = home.last;
      home.last = last;
      lasts.grown(home, before);
    }
  }
  return clusters.filter((cluster) => cluster.members.length >= 2).map((cluster) => cluster.members);
}
