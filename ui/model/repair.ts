import { attendeeKey } from "./attendees";
import { isGroupColor } from "./colors";
import { newId, nowIso, schemaVersion } from "./database";
import { groupForName } from "./groups";
import { keepRepairedIndex } from "./repairedIndex";
import { isIsoInstant, normalizeBirthday, timestampOr } from "./timestamps";
import type {
  Attendee,
  Contact,
  Database,
  DistinctPersonSet,
  Event,
  Group,
  GroupColor,
  RepairReport,
  RepairResult,
} from "./types";

export { normalizeBirthday, timestampOr };

// Every value read from a file passes through here before anything else sees
// it. The repair reads its input without changing it and builds fresh
// records, which it may still change itself (the tag conversion) because
// nobody else holds them yet.

type JsonObject = Record<string, unknown>;

export function isPlainObject(value: unknown): value is JsonObject {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** A trimmed text when something is left, else absent. */
export function optionalText(value: unknown): string | undefined {
  if (typeof value !== "string") return undefined;
  const text = value.trim();
  return text === "" ? undefined : text;
}

/** A trimmed text; anything else gives the empty text. */
export function nameText(value: unknown): string {
  return typeof value === "string" ? value.trim() : "";
}

/** The distinct non-empty trimmed texts of an array, in first-seen order. */
export function tagList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const tags: string[] = [];
  const seen = new Set<string>();
  for (const element of value) {
    if (typeof element !== "string") continue;
    const tag = element.trim();
    if (tag === "" || seen.has(tag)) continue;
    seen.add(tag);
    tags.push(tag);
  }
  return tags;
}

export function asArray(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

export function isDatabaseShape(value: unknown): boolean {
  return (
    isPlainObject(value) &&
    Array.isArray(value.contacts) &&
    Array.isArray(value.groups) &&
    Array.isArray(value.events)
  );
}

/** Photo file names become part of a path later: a name that could leave the
 * photo folder, or that no file can have, is no photo. */
function photoFileName(value: unknown): { name: string | undefined; unsafe: boolean } {
  const name = optionalText(value);
  if (name === undefined) return { name, unsafe: false };
  if (name === "." || name === ".." || name.includes("/") || name.includes("\\") || name.includes("\0")) {
    return { name: undefined, unsafe: true };
  }
  return { name, unsafe: false };
}

/** Ids are read trimmed, both a record's own and those that refer to it;
 * anything but a text gives "". */
export function givenId(value: unknown): string {
  return typeof value === "string" ? value.trim() : "";
}

/** Whether a contact with these fields has anything to keep it by: a name,
 * or an e-mail address, phone or mobile number, company or notes. */
function hasContactContent(
  firstName: string,
  lastName: string,
  email: string | undefined,
  phone: string | undefined,
  mobile: string | undefined,
  company: string | undefined,
  rawNotes: unknown,
): boolean {
  return (
    firstName !== "" ||
    lastName !== "" ||
    email !== undefined ||
    phone !== undefined ||
    mobile !== undefined ||
    company !== undefined ||
    optionalText(rawNotes) !== undefined
  );
}

/** Whether the repair keeps this value as a contact rather than dropping it
 * as an unusable entry. */
export function isUsableContact(value: unknown): boolean {
  if (!isPlainObject(value)) return false;
  return hasContactContent(
    nameText(value.firstName),
    nameText(value.lastName),
    optionalText(value.email),
    optionalText(value.phone),
    optionalText(value.mobile),
    optionalText(value.company),
    value.notes,
  );
}

/** An optional text field as the repair writes it: absent, or trimmed and
 * not empty. */
function isStoredText(value: unknown): boolean {
  return value === undefined || optionalText(value) === value;
}

function isStoredInstant(value: unknown): boolean {
  return typeof value === "string" && isIsoInstant(value);
}

/** Whether a birthday that gave no day held anything at all. */
function heldSomething(raw: unknown): boolean {
  if (raw === undefined || raw === null) return false;
  return typeof raw !== "string" || raw.trim() !== "";
}

/** The given id when it is usable and free, else a new one; the id is
 * recorded as taken either way, with `value`. */
function claimId(given: string, taken: Map<string, number>, value = -1): string {
  if (given !== "" && !taken.has(given)) {
    taken.set(given, value);
    return given;
  }
  let id = newId();
  while (taken.has(id)) id = newId();
  taken.set(id, value);
  return id;
}

/** Whether the attendee keeps its id only in trimmed form, so that the
 * stored event changes. */
function keptTrimmed(element: JsonObject, attendee: Attendee): boolean {
  return attendee.contactId !== undefined ? element.contactId !== attendee.contactId : element.groupId !== attendee.groupId;
}

// Records are read with one for-in pass each instead of a property lookup per
// field: entries of a file come in hundreds of shapes (every optional field
// may be missing), and per-field lookups over that many shapes cost more
// than parsing the JSON did.

class RepairRun {
  readonly now = nowIso();
  readonly report: RepairReport = { repaired: 0, dropped: 0, unreadableBirthdays: 0, tagsConverted: 0 };
  /** Kept contact id → its slot in `lastGroupOf`. */
  readonly contactIds = new Map<string, number>();
  /** The number of the last group that listed the contact of each slot, -1
   * for none: a repeated member is found with one look-up of its id and no
   * set per group. */
  readonly lastGroupOf: number[] = [];
  /** Each repaired group's members by their slots. */
  readonly memberSlots = new Map<Group, number[]>();
  readonly groupIds = new Map<string, number>();
  readonly eventIds = new Map<string, number>();
  groupCount = 0;
  /** Tag text → ids of the contacts that carry it, in first-met order. */
  readonly tags = new Map<string, string[]>();
  readonly groups: Group[] = [];

  /** Whether a record already in the stored form is kept as it is: for a
   * whole parsed file, which nobody else holds. */
  constructor(readonly reuseStoredForm: boolean) {}

  claimContactId(given: string): string {
    const id = claimId(given, this.contactIds, this.lastGroupOf.length);
    this.lastGroupOf.push(-1);
    return id;
  }

  /** Whether the entry is a record at all; one that is not counts as
   * dropped. */
  private readable(entry: unknown): entry is JsonObject {
    if (isPlainObject(entry)) return true;
    this.report.dropped++;
    return false;
  }

  /** The times as read; a missing creation time is the run's, a missing
   * change time the creation time. */
  private stamp(record: { createdAt: string; updatedAt: string }, rawCreated: unknown, rawUpdated: unknown): void {
    record.createdAt = timestampOr(rawCreated, this.now);
    record.updatedAt = timestampOr(rawUpdated, record.createdAt);
  }

  contact(entry: unknown): Contact | undefined {
    if (!this.readable(entry)) return undefined;
    let rawId: unknown, rawFirst: unknown, rawLast: unknown, rawEmail: unknown, rawPhone: unknown,
      rawMobile: unknown, rawCompany: unknown, rawStreet: unknown, rawCity: unknown, rawZip: unknown,
      rawCountry: unknown, rawBirthday: unknown, rawNotes: unknown, rawAvatarFile: unknown,
      rawAvatarDataUrl: unknown, rawArchived: unknown, rawCreated: unknown, rawUpdated: unknown,
      rawTags: unknown;
    // Whether the keys stand in the order the repair writes them, with no
    // other key among them: the entry may then be the stored form itself.
    let rank = -1;
    let inOrder = this.reuseStoredForm;
    for (const key in entry) {
      const value = entry[key];
      let keyRank = -1;
      switch (key) {
        case "id": rawId = value; keyRank = 0; break;
        case "firstName": rawFirst = value; keyRank = 1; break;
        case "lastName": rawLast = value; keyRank = 2; break;
        case "email": rawEmail = value; keyRank = 3; break;
        case "phone": rawPhone = value; keyRank = 4; break;
        case "mobile": rawMobile = value; keyRank = 5; break;
        case "company": rawCompany = value; keyRank = 6; break;
        case "street": rawStreet = value; keyRank = 7; break;
        case "city": rawCity = value; keyRank = 8; break;
        case "zip": rawZip = value; keyRank = 9; break;
        case "country": rawCountry = value; keyRank = 10; break;
        case "birthday": rawBirthday = value; keyRank = 11; break;
        case "notes": rawNotes = value; keyRank = 12; break;
        case "avatarFile": rawAvatarFile = value; keyRank = 13; break;
        case "avatarDataUrl": rawAvatarDataUrl = value; keyRank = 14; break;
        case "archived": rawArchived = value; keyRank = 15; break;
        case "createdAt": rawCreated = value; keyRank = 16; break;
        case "updatedAt": rawUpdated = value; keyRank = 17; break;
        case "tags": rawTags = value; break;
      }
      if (keyRank <= rank) inOrder = false;
      rank = keyRank;
    }

    const given = givenId(rawId);
    const id = this.claimContactId(given);
    let repaired = id !== given;

    const firstName = nameText(rawFirst);
    const lastName = nameText(rawLast);
    const email = optionalText(rawEmail);
    const phone = optionalText(rawPhone);
    const mobile = optionalText(rawMobile);
    const company = optionalText(rawCompany);
    if (!hasContactContent(firstName, lastName, email, phone, mobile, company, rawNotes)) {
      this.report.dropped++;
      // Freed so that no membership or attendance can refer to it.
      this.contactIds.delete(id);
      return undefined;
    }

    if (rawTags !== undefined) {
      for (const tag of tagList(rawTags)) {
        const holders = this.tags.get(tag);
        if (holders === undefined) this.tags.set(tag, [id]);
        else holders.push(id);
      }
    }

    if (typeof rawArchived !== "boolean") repaired = true;

    // Each field already what the repair would write, the keys in the
    // written order: the entry is the stored form, and a well-formed file
    // costs the repair little more than this check. The entry is not
    // changed; nothing else holds a parsed file.
    if (
      inOrder && !repaired && id === rawId && firstName === rawFirst && lastName === rawLast &&
      email === rawEmail && phone === rawPhone && mobile === rawMobile && company === rawCompany &&
      isStoredText(rawStreet) && isStoredText(rawCity) && isStoredText(rawZip) && isStoredText(rawCountry) &&
      (rawBirthday === undefined || normalizeBirthday(rawBirthday) === rawBirthday) &&
      (rawNotes === undefined || typeof rawNotes === "string") &&
      (rawAvatarFile === undefined || photoFileName(rawAvatarFile).name === rawAvatarFile) &&
      (rawAvatarDataUrl === undefined || (typeof rawAvatarDataUrl === "string" && rawAvatarDataUrl.startsWith("data:"))) &&
      isStoredInstant(rawCreated) && isStoredInstant(rawUpdated)
    ) {
      return entry as unknown as Contact;
    }

    const contact = { id, firstName, lastName } as Contact;
    if (email !== undefined) contact.email = email;
    if (phone !== undefined) contact.phone = phone;
    if (mobile !== undefined) contact.mobile = mobile;
    if (company !== undefined) contact.company = company;
    const street = optionalText(rawStreet);
    if (street !== undefined) contact.street = street;
    const city = optionalText(rawCity);
    if (city !== undefined) contact.city = city;
    const zip = optionalText(rawZip);
    if (zip !== undefined) contact.zip = zip;
    const country = optionalText(rawCountry);
    if (country !== undefined) contact.country = country;
    const birthday = normalizeBirthday(rawBirthday);
    if (birthday !== undefined) contact.birthday = birthday;
    else if (heldSomething(rawBirthday)) this.report.unreadableBirthdays++;
    if (typeof rawNotes === "string") contact.notes = rawNotes;
    const photo = photoFileName(rawAvatarFile);
    if (photo.name !== undefined) contact.avatarFile = photo.name;
    if (photo.unsafe) repaired = true;
    if (typeof rawAvatarDataUrl === "string" && rawAvatarDataUrl.startsWith("data:")) {
      contact.avatarDataUrl = rawAvatarDataUrl;
    }
    contact.archived = rawArchived === true;
    this.stamp(contact, rawCreated, rawUpdated);

    if (repaired) this.report.repaired++;
    return contact;
  }

  group(entry: unknown): Group | undefined {
    if (!this.readable(entry)) return undefined;
    let rawId: unknown, rawName: unknown, rawDescription: unknown, rawColor: unknown, rawMembers: unknown,
      rawCreated: unknown, rawUpdated: unknown;
    for (const key in entry) {
      const value = entry[key];
      switch (key) {
        case "id": rawId = value; break;
        case "name": rawName = value; break;
        case "description": rawDescription = value; break;
        case "color": rawColor = value; break;
        case "contactIds": rawMembers = value; break;
        case "createdAt": rawCreated = value; break;
        case "updatedAt": rawUpdated = value; break;
      }
    }

    const given = givenId(rawId);
    const id = claimId(given, this.groupIds);
    let repaired = id !== given;

    let name = nameText(rawName);
    if (name === "") {
      name = "Unbenannte Gruppe";
      repaired = true;
    }
    const color: GroupColor = isGroupColor(rawColor) ? rawColor : "indigo";
    if (color !== rawColor) repaired = true;

    const serial = this.groupCount++;
    const contactIds: string[] = [];
    const slots: number[] = [];
    for (const member of asArray(rawMembers)) {
      const memberId = givenId(member);
      const slot = this.contactIds.get(memberId);
      if (slot === undefined) {
        repaired = true;
      } else if (this.lastGroupOf[slot] !== serial) {
        this.lastGroupOf[slot] = serial;
        contactIds.push(memberId);
        slots.push(slot);
        // Kept only trimmed: the stored group changes.
        if (memberId !== member) repaired = true;
      }
    }

    const group = { id, name } as Group;
    const description = optionalText(rawDescription);
    if (description !== undefined) group.description = description;
    group.color = color;
    group.contactIds = contactIds;
    this.stamp(group, rawCreated, rawUpdated);
    this.memberSlots.set(group, slots);

    if (repaired) this.report.repaired++;
    return group;
  }

  /** Where the kept records of a whole file stand, for its views: while
   * every contact was kept, a contact's slot is its position. Tags that
   * became memberships changed groups after their members were placed. */
  keepIndex(contacts: readonly Contact[]): void {
    if (!this.reuseStoredForm || contacts.length !== this.lastGroupOf.length || this.report.tagsConverted > 0) return;
    const members = new Map<Group, Int32Array>();
    for (const [group, slots] of this.memberSlots) members.set(group, Int32Array.from(slots));
    keepRepairedIndex(contacts, { positionOf: this.contactIds, members });
  }

  /** Legacy tags become memberships of the group of that name, which is made
   * when there is none. Matching ignores letter case, so "team" after "Team"
   * joins the group that "Team" made. */
  convertTags(): void {
    if (this.tags.size === 0) return;
    const byName = new Map<string, Group>();
    for (const group of this.groups) {
      const key = group.name.toLowerCase();
      if (!byName.has(key)) byName.set(key, group);
    }
    const memberSets = new Map<Group, Set<string>>();
    for (const [tag, holders] of this.tags) {
      this.report.tagsConverted++;
      const key = tag.toLowerCase();
      const group = byName.get(key);
      if (group !== undefined) {
        let members = memberSets.get(group);
        if (members === undefined) {
          members = new Set(group.contactIds);
          memberSets.set(group, members);
        }
        for (const id of holders) {
          if (members.has(id)) continue;
          members.add(id);
          group.contactIds.push(id);
        }
        group.updatedAt = this.now;
        continue;
      }
      const created = groupForName(claimId("", this.groupIds), tag, holders.slice(), this.now);
      this.groups.push(created);
      byName.set(key, created);
    }
  }

  event(entry: unknown): Event | undefined {
    if (!this.readable(entry)) return undefined;
    let rawId: unknown, rawName: unknown, rawDescription: unknown, rawDate: unknown, rawLocation: unknown,
      rawAttendees: unknown, rawCreated: unknown, rawUpdated: unknown;
    for (const key in entry) {
      const value = entry[key];
      switch (key) {
        case "id": rawId = value; break;
        case "name": rawName = value; break;
        case "description": rawDescription = value; break;
        case "eventDate": rawDate = value; break;
        case "location": rawLocation = value; break;
        case "attendees": rawAttendees = value; break;
        case "createdAt": rawCreated = value; break;
        case "updatedAt": rawUpdated = value; break;
      }
    }

    const given = givenId(rawId);
    const id = claimId(given, this.eventIds);
    let repaired = id !== given;

    let name = nameText(rawName);
    if (name === "") {
      name = "Unbenanntes Event";
      repaired = true;
    }
    const eventDate = timestampOr(rawDate, this.now);
    if (eventDate !== rawDate) repaired = true;

    const attendees: Attendee[] = [];
    const keys = new Set<string>();
    for (const element of asArray(rawAttendees)) {
      const attendee = this.attendee(element);
      const key = attendee === undefined ? "" : attendeeKey(attendee);
      if (attendee === undefined || keys.has(key)) {
        repaired = true;
        continue;
      }
      keys.add(key);
      attendees.push(attendee);
      if (keptTrimmed(element as JsonObject, attendee)) repaired = true;
    }

    const event = { id, name } as Event;
    const description = optionalText(rawDescription);
    if (description !== undefined) event.description = description;
    event.eventDate = eventDate;
    const location = optionalText(rawLocation);
    if (location !== undefined) event.location = location;
    event.attendees = attendees;
    this.stamp(event, rawCreated, rawUpdated);

    if (repaired) this.report.repaired++;
    return event;
  }

  /** The kept contact or group that the element invites, if any. */
  private attendee(element: unknown): Attendee | undefined {
    if (!isPlainObject(element)) return undefined;
    const contactId = givenId(element.contactId);
    if (contactId !== "" && this.contactIds.has(contactId)) return { contactId };
    const groupId = givenId(element.groupId);
    if (groupId !== "" && this.groupIds.has(groupId)) return { groupId };
    return undefined;
  }

  distinctPersons(value: unknown): DistinctPersonSet[] {
    const sets: DistinctPersonSet[] = [];
    for (const element of asArray(value)) {
      if (!Array.isArray(element)) continue;
      const seen = new Set<string>();
      for (const value of element) {
        const id = givenId(value);
        if (id !== "" && this.contactIds.has(id)) seen.add(id);
      }
      // The default sort compares UTF-16 code units.
      if (seen.size >= 2) sets.push([...seen].sort());
    }
    return sets;
  }
}

/** Records repaired between two chances to pause. */
const recordsPerStep = 512;

/** The records of the input, repaired in list order: contacts, groups, the
 * legacy tags when asked for, events, then the distinct persons. Yields
 * after every `recordsPerStep` records of a list, so that a caller may
 * spread a large book over several slices. */
function* repairSteps(run: RepairRun, input: JsonObject, convertTags: boolean): Generator<void, Database> {
  const contacts: Contact[] = [];
  let step = 0;
  for (const entry of asArray(input.contacts)) {
    const contact = run.contact(entry);
    if (contact !== undefined) contacts.push(contact);
    if (++step === recordsPerStep) {
      step = 0;
      yield;
    }
  }
  for (const entry of asArray(input.groups)) {
    const group = run.group(entry);
    if (group !== undefined) run.groups.push(group);
    if (++step === recordsPerStep) {
      step = 0;
      yield;
    }
  }
  if (convertTags) run.convertTags();
  const events: Event[] = [];
  for (const entry of asArray(input.events)) {
    const event = run.event(entry);
    if (event !== undefined) events.push(event);
    if (++step === recordsPerStep) {
      step = 0;
      yield;
    }
  }
  const distinctPersons = run.distinctPersons(input.distinctPersons);
  run.keepIndex(contacts);

  // JSON 1e999 parses to Infinity, which is no version.
  const version =
    typeof input.version === "number" && Number.isFinite(input.version) ? input.version : schemaVersion;
  return { version, contacts, groups: run.groups, events, distinctPersons };
}

function repairLists(run: RepairRun, input: JsonObject, convertTags: boolean): Database {
  const steps = repairSteps(run, input, convertTags);
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
  }
}

function startRun(value: unknown): { run: RepairRun; input: JsonObject } {
  const run = new RepairRun(true);
  if (isPlainObject(value)) return { run, input: value };
  run.report.repaired++;
  return { run, input: {} };
}

/** Turns any parsed JSON value into a database that keeps every rule of the
 * records, counting what it had to correct. It never fails. */
export function repairDatabase(value: unknown): RepairResult {
  const { run, input } = startRun(value);
  return { db: repairLists(run, input, true), report: run.report };
}

/** `repairDatabase` spread over slices of about `sliceMs` milliseconds with
 * `pause` between them, for a book that would hold the page too long in one
 * go: the same result. */
export async function repairDatabaseInSlices(value: unknown, pause: () => Promise<void>, sliceMs: number): Promise<RepairResult> {
  const { run, input } = startRun(value);
  const steps = repairSteps(run, input, true);
  let sliceStart = performance.now();
  for (;;) {
    const step = steps.next();
    if (step.done) return { db: step.value, report: run.report };
    if (performance.now() - sliceStart < sliceMs) continue;
    await pause();
    sliceStart = performance.now();
  }
}

/** Ids of the records that a database holds besides those being repaired. */
export interface KnownIds {
  contacts: Iterable<string>;
  groups: Iterable<string>;
}

/** The repair of records that join a database, each read as a loaded file's
 * would be: the known ids stand for the database's other records, so that
 * references to them hold and no record takes their ids. Legacy tags are
 * not turned into groups here. The distinct persons are kept by all the
 * contacts, known and repaired. */
export function repairJoining(records: Partial<Record<keyof Database, unknown>>, known: KnownIds): RepairResult {
  const run = new RepairRun(false);
  for (const id of known.contacts) run.contactIds.set(id, run.lastGroupOf.push(-1) - 1);
  for (const id of known.groups) run.groupIds.set(id, -1);
  return { db: repairLists(run, records, false), report: run.report };
}

/** Whether the repair changed anything that a load must save and report;
 * converted tags are news of their own. */
export function hasRepairs(report: RepairReport): boolean {
  return report.repaired > 0 || report.dropped > 0 || report.unreadableBirthdays > 0;
}

/** The German text of the notices, or null when nothing was repaired,
 * dropped or removed. Converted tags alone are no news here. */
export function repairSummary(report: RepairReport): string | null {
  const phrases: string[] = [];
  if (report.repaired === 1) phrases.push("1 Datensatz repariert");
  else if (report.repaired > 1) phrases.push(`${report.repaired} Datensätze repariert`);
  if (report.dropped === 1) phrases.push("1 unlesbarer Eintrag entfernt");
  else if (report.dropped > 1) phrases.push(`${report.dropped} unlesbare Einträge entfernt`);
  if (report.unreadableBirthdays === 1) phrases.push("1 unlesbarer Geburtstag entfernt");
  else if (report.unreadableBirthdays > 1) phrases.push(`${report.unreadableBirthdays} unlesbare Geburtstage entfernt`);
  return phrases.length === 0 ? null : phrases.join(", ");
}
