import type { Attendee, Contact, Database, Event, Group } from "../types";

// Small records for tests: only the fields a test cares about need to be
// given.

export const stamp = "2024-01-01T00:00:00.000Z";

export function contact(id: string, fields: Partial<Contact> = {}): Contact {
  return { id, firstName: id, lastName: "", archived: false, createdAt: stamp, updatedAt: stamp, ...fields };
}

export function group(id: string, name: string, contactIds: string[] = [], fields: Partial<Group> = {}): Group {
  return { id, name, color: "blue", contactIds, createdAt: stamp, updatedAt: stamp, ...fields };
}

export function event(id: string, attendees: Attendee[] = [], fields: Partial<Event> = {}): Event {
  return { id, name: id, eventDate: stamp, attendees, createdAt: stamp, updatedAt: stamp, ...fields };
}

export function database(parts: Partial<Database> = {}): Database {
  return { version: 3, contacts: [], groups: [], events: [], distinctPersons: [], ...parts };
}

/** Freezes a value and everything in it, so that a test fails when the code
 * under test writes to its input. */
export function deepFreeze<T>(value: T): T {
  if (typeof value === "object" && value !== null && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const inner of Object.values(value)) deepFreeze(inner);
  }
  return value;
}
