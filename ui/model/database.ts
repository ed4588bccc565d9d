import type { Database } from "./types";

export const schemaVersion = 3;

/** A new database with four lists of its own. */
export function emptyDatabase(): Database {
  return { version: schemaVersion, contacts: [], groups: [], events: [], distinctPersons: [] };
}

/** A random UUID where the environment has one, else the time in base 36
 * followed by up to eight random base-36 characters. */
export function newId(): string {
  const crypto = globalThis.crypto as Crypto | undefined;
  if (crypto !== undefined && typeof crypto.randomUUID === "function") return crypto.randomUUID();
  return Date.now().toString(36) + Math.random().toString(36).slice(2, 10);
}

/** The current time in UTC, "YYYY-MM-DDTHH:MM:SS.sssZ". */
export function nowIso(): string {
  return new Date().toISOString();
}
