// Small records and entries for the history's tests.

import type { Contact, Event, Group } from "../../model";
import * as records from "../../model/testing/records";
import { entryLine, utf8Length } from "../entrySize";
import type { HistoryChange, HistoryEntry } from "../types";

export { database } from "../../model/testing/records";

const stamp = "2026-03-01T10:00:00.000Z";

export function contact(id: string, fields: Partial<Contact> = {}): Contact {
  return records.contact(id, { firstName: "Anna", lastName: "Berg", createdAt: stamp, updatedAt: stamp, ...fields });
}

export function group(id: string, fields: Partial<Group> = {}): Group {
  return records.group(id, "Chor", [], { color: "teal", createdAt: stamp, updatedAt: stamp, ...fields });
}

export function event(id: string, fields: Partial<Event> = {}): Event {
  const eventDate = "2026-07-01T10:00:00.000Z";
  return records.event(id, [], { name: "Sommerfest", eventDate, createdAt: stamp, updatedAt: stamp, ...fields });
}

export function historyEntry(id: string, changes: HistoryChange[], fields: Partial<HistoryEntry> = {}): HistoryEntry {
  return { id, at: stamp, label: `Eintrag ${id}`, changes, ...fields };
}

/** An entry with one created contact whose notes pad its line to exactly
 * `bytes` bytes in UTF-8, mostly with two- and three-byte characters. */
export function entryOfBytes(id: string, bytes: number): HistoryEntry {
  const build = (notes: string) => historyEntry(id, [{ kind: "contact", id: `c-${id}`, before: null, after: contact(`c-${id}`, { notes }) }]);
  let missing = bytes - utf8Length(entryLine(build("")));
  if (missing < 0) throw new Error(`an entry cannot be as small as ${bytes} bytes`);
  const threes = Math.floor(missing / 3);
  missing -= threes * 3;
  const twos = Math.floor(missing / 2);
  missing -= twos * 2;
  const entry = build("€".repeat(threes) + "ä".repeat(twos) + "x".repeat(missing));
  if (utf8Length(entryLine(entry)) !== bytes) throw new Error("padding went wrong");
  return entry;
}

/** The log text of a newest-first list. */
export function logText(entries: readonly HistoryEntry[]): string {
  return [...entries].reverse().map(entryLine).join("");
}
