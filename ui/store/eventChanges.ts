// Pure changes of events.

import { withList, type Database, type Event } from "../model";
import { dropEmptyFields, withoutId } from "./records";
import type { EventFields, NewEventFields } from "./types";

/** Every field of the form; one left out counts as without value. */
export function eventPatch(fields: EventFields): Partial<Event> {
  return {
    name: fields.name,
    description: fields.description,
    eventDate: fields.eventDate,
    location: fields.location,
  };
}

export function newEvent(fields: NewEventFields, id: string, now: string): Event {
  const event = {
    id,
    ...eventPatch(fields),
    attendees: fields.attendees === undefined ? [] : fields.attendees.slice(),
    createdAt: now,
    updatedAt: now,
  } as Event;
  return dropEmptyFields(event, ["description", "location"]);
}

export function removeEvent(db: Database, id: string): Database {
  return withList(db, "events", withoutId(db.events, id));
}
