// Sample records are recognised by their ids alone. newId makes UUIDs or
// base-36 texts without hyphens, so no record of the user's begins this way.

export const demoIdPrefix = "demo-";

export type DemoKind = "c" | "g" | "e";

export function isDemoId(id: string): boolean {
  return id.startsWith(demoIdPrefix);
}

/** The fixed id of a sample record: prefix, kind letter, hyphen, seed key. */
export function demoId(kind: DemoKind, key: string): string {
  return `${demoIdPrefix}${kind}-${key}`;
}
