import type { Attendee } from "./types";

/** One text per invited contact or group, the same for equal attendees. */
export function attendeeKey(attendee: Attendee): string {
  return attendee.contactId !== undefined ? "c:" + attendee.contactId : "g:" + attendee.groupId;
}

/** Each attendee as `move` gives it, in order, every contact and group once:
 * a later one that comes out equal to an earlier one is left out. */
export function remapAttendees(attendees: readonly Attendee[], move: (attendee: Attendee) => Attendee): Attendee[] {
  const seen = new Set<string>();
  const moved: Attendee[] = [];
  for (const attendee of attendees) {
    const next = move(attendee);
    const key = attendeeKey(next);
    if (seen.has(key)) continue;
    seen.add(key);
    moved.push(next);
  }
  return moved;
}
