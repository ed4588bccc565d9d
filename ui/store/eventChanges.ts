// Pure changes of events.

import type { Database, Event } from "../model";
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
  const event: Event = {
    id,
    name: fields.name,
    description: fields.description,
    eventDate: fields.eventDate,
    location: fields.location,
    attendees: fields.attendees === undefined ? [] : fields.attendees.slice(),
    createdAt: now,
    updatedAt: now,
  };
  if (event.description === undefined) delete event.description;
  if (event.location === undefined) delete event.location;
  return event;
}

export function removeEvent(db: Database, id: string): Database {
  const events = db.events.filter((event) => event.id !== id);
  return events.length === db.events.length ? db : { ...db, events };
}
