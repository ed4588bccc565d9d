// When the photo clean-up first found each photo file that nothing names.
// A full backup file exported before a delete names photos that nothing in
// the data folder knows of, so such a file is removed only once it has
// stayed unnamed for 30 days.

import { isPlainObject } from "../model";
import { readSmallJson, writeSmallJson } from "./smallJsonFile";

export const unnamedPhotosFile = "unnamed-photos.json";
export const unnamedPhotoGraceMs = 30 * 24 * 60 * 60 * 1000;

/** Photo file name → when a clean-up first found it unnamed, in ms. */
export type UnnamedSince = Map<string, number>;

/** The dates as the file holds them. A missing or damaged file, or a damaged
 * line of it, gives no date: those photos start their 30 days anew, which
 * never removes one too early. Fails when the file cannot be read. */
export async function readUnnamedSince(): Promise<UnnamedSince> {
  const value = await readSmallJson(unnamedPhotosFile);
  const since: UnnamedSince = new Map();
  if (!isPlainObject(value) || !Array.isArray(value.photos)) return since;
  for (const item of value.photos) {
    if (!isPlainObject(item) || typeof item.file !== "string" || typeof item.since !== "string") continue;
    const time = Date.parse(item.since);
    if (!Number.isNaN(time)) since.set(item.file, time);
  }
  return since;
}

export function writeUnnamedSince(since: UnnamedSince): Promise<void> {
  const photos = [...since].map(([file, time]) => ({ file, since: new Date(time).toISOString() }));
  return writeSmallJson(unnamedPhotosFile, { version: 1, photos });
}

export function sameDates(a: UnnamedSince, b: UnnamedSince): boolean {
  if (a.size !== b.size) return false;
  for (const [file, time] of a) if (b.get(file) !== time) return false;
  return true;
}
