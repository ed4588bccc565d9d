// What the contact page derives from the database for one contact.

import type { Contact, Event, Group } from "../model";

export function groupsOfContact(groups: readonly Group[], contactId: string): Group[] {
  return groups.filter((group) => group.contactIds.includes(contactId));
}

function eventTime(event: Event): number {
  const time = Date.parse(event.eventDate);
  return Number.isNaN(time) ? -Infinity : time;
}

/** The events that invite the contact itself or one of its groups, each once,
 * the latest first. Archived contacts keep theirs. */
export function eventsOfContact(events: readonly Event[], contactId: string, groups: readonly Group[]): Event[] {
  const groupIds = new Set(groups.map((group) => group.id));
  const invited = events.filter((event) =>
    event.attendees.some((attendee) =>
      attendee.contactId !== undefined ? attendee.contactId === contactId : groupIds.has(attendee.groupId),
    ),
  );
  return invited
    .map((event) => ({ event, time: eventTime(event) }))
    .sort((a, b) => (a.time === b.time ? 0 : a.time > b.time ? -1 : 1))
    .map(({ event }) => event);
}

/** The postal address as lines: the street when stored, postal code and city
 * (always, perhaps empty), the country when stored. Null without street and
 * city, whatever else is stored. */
export function addressLines(contact: Contact): string[] | null {
  if (!contact.street && !contact.city) return null;
  const lines: string[] = [];
  if (contact.street) lines.push(contact.street);
  lines.push([contact.zip, contact.city].filter((part) => part).join(" "));
  if (contact.country) lines.push(contact.country);
  return lines;
}

/** A character of UTF-16 without its other half, which has no UTF-8 form. */
const loneSurrogate = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

/** "mailto:" with the address percent-encoded but for "@" and "+": a "?",
 * "&", "#", "%", "," or blank in a stored address stays part of that one
 * address, so the mail program gets exactly one recipient and no header
 * from the data. */
export function mailtoLink(address: string): string {
  const encoded = encodeURIComponent(address.replace(loneSurrogate, "\uFFFD"));
  return `mailto:${encoded.replaceAll("%40", "@").replaceAll("%2B", "+")}`;
}
