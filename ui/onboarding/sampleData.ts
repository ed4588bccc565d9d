// Adding the sample records to a database and taking them out again. Both
// are pure: they return a new database and leave every record and list they
// do not change the very same value.

import {
  mapChanged,
  nowIso,
  schemaVersion,
  withList,
  type Attendee,
  type Contact,
  type Database,
  type Event,
  type Group,
  type RecordCounts,
} from "../model";
import { demoId, isDemoId } from "./sampleDataIds";
import {
  demoContacts,
  demoEvents,
  demoGroupColor,
  demoGroupDescription,
  demoGroupKey,
  demoGroupName,
  demoGroups,
} from "./sampleDataSeeds";

export interface DemoData {
  contacts: Contact[];
  groups: Group[];
  events: Event[];
}

interface IdRecord {
  id: string;
}

const hasDemoId = (record: IdRecord): boolean => isDemoId(record.id);
const hasOwnId = (record: IdRecord): boolean => !isDemoId(record.id);

export function hasDemoData(db: Database): boolean {
  return db.contacts.some(hasDemoId) || db.groups.some(hasDemoId) || db.events.some(hasDemoId);
}

export function hasOwnData(db: Database): boolean {
  return db.contacts.some(hasOwnId) || db.groups.some(hasOwnId) || db.events.some(hasOwnId);
}

function countDemo(records: readonly IdRecord[]): number {
  let count = 0;
  for (const record of records) if (isDemoId(record.id)) count++;
  return count;
}

export function countDemoData(db: Database): RecordCounts {
  return { contacts: countDemo(db.contacts), groups: countDemo(db.groups), events: countDemo(db.events) };
}

/** The sample records, all stamped with one time. */
export function buildDemoData(): DemoData {
  const now = nowIso();
  const contactSeeds = demoContacts();

  const contacts = contactSeeds.map(({ key, archived, ...fields }): Contact => ({
    ...fields,
    id: demoId("c", key),
    archived: archived === true,
    createdAt: now,
    updatedAt: now,
  }));

  const groups = demoGroups().map(
    (seed): Group => ({
      id: demoId("g", seed.key),
      name: seed.name,
      description: seed.description,
      color: seed.color,
      contactIds: seed.members.map((key) => demoId("c", key)),
      createdAt: now,
      updatedAt: now,
    }),
  );
  groups.push({
    id: demoId("g", demoGroupKey),
    name: demoGroupName,
    description: demoGroupDescription,
    color: demoGroupColor,
    contactIds: contacts.map((contact) => contact.id),
    createdAt: now,
    updatedAt: now,
  });

  const events = demoEvents().map(
    (seed): Event => ({
      id: demoId("e", seed.key),
      name: seed.name,
      description: seed.description,
      eventDate: seed.date,
      location: seed.location,
      attendees: [
        ...(seed.groups ?? []).map((key): Attendee => ({ groupId: demoId("g", key) })),
        ...(seed.contacts ?? []).map((key): Attendee => ({ contactId: demoId("c", key) })),
      ],
      createdAt: now,
      updatedAt: now,
    }),
  );

  return { contacts, groups, events };
}

/** The database with the sample records after its own; the database itself
 * when it holds any sample record already, so they are never doubled. */
export function addDemoData(db: Database): Database {
  if (hasDemoData(db)) return db;
  const demo = buildDemoData();
  return {
    version: schemaVersion,
    contacts: [...db.contacts, ...demo.contacts],
    groups: [...db.groups, ...demo.groups],
    events: [...db.events, ...demo.events],
    distinctPersons: db.distinctPersons,
  };
}

/** The list without its sample records, each remaining one as `clean` gives
 * it; the very same list when that changes nothing. */
function withoutDemo<T extends IdRecord>(list: T[], clean: (record: T) => T): T[] {
  const kept = list.some(hasDemoId) ? list.filter(hasOwnId) : list;
  const cleaned = mapChanged(kept, clean);
  return cleaned === kept && kept.length === list.length ? list : cleaned;
}

function withoutDemoMembers(group: Group): Group {
  if (!group.contactIds.some(isDemoId)) return group;
  return { ...group, contactIds: group.contactIds.filter((id) => !isDemoId(id)) };
}

function invitesDemo(attendee: Attendee): boolean {
  return isDemoId(attendee.contactId ?? attendee.groupId);
}

function withoutDemoInvitations(event: Event): Event {
  if (!event.attendees.some(invitesDemo)) return event;
  return { ...event, attendees: event.attendees.filter((attendee) => !invitesDemo(attendee)) };
}

/** The database without any sample record and without the memberships and
 * invitations that name one. The user's records keep their time stamps:
 * taking out what the sample data brought in is no edit of theirs. */
export function removeDemoData(db: Database): Database {
  let result = withList(db, "contacts", withoutDemo(db.contacts, (contact) => contact));
  result = withList(result, "groups", withoutDemo(db.groups, withoutDemoMembers));
  return withList(result, "events", withoutDemo(db.events, withoutDemoInvitations));
}
