import type { Event } from "../../model";

/** Milliseconds of the event's date; an unreadable date counts as lying
 * after every real one, so it is never past and sorts last among the
 * upcoming. */
function eventTime(event: Event): number {
  const ms = Date.parse(event.eventDate);
  return Number.isNaN(ms) ? Number.POSITIVE_INFINITY : ms;
}

export function isPastEvent(event: Event, now: number): boolean {
  return eventTime(event) < now;
}

// Not a subtraction: two unreadable dates are both infinite.
function compareTimes(a: number, b: number): number {
  return a === b ? 0 : a < b ? -1 : 1;
}

/** Upcoming events first, soonest first; then past events, the most recent
 * first. Equal times keep their order. */
export function orderEvents(events: readonly Event[], now: number): Event[] {
  const timed = events.map((event) => ({ event, time: eventTime(event) }));
  const upcoming = timed.filter((entry) => entry.time >= now).sort((a, b) => compareTimes(a.time, b.time));
  const past = timed.filter((entry) => entry.time < now).sort((a, b) => compareTimes(b.time, a.time));
  return upcoming.concat(past).map((entry) => entry.event);
}
