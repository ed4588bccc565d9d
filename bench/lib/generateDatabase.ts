import type { Attendee, Contact, Database, Event, Group, GroupColor } from "../../ui/model/types";

// Deterministic address books of any size for the benchmarks: the same
// options always give the same database, so runs can be compared.

export interface GenerateOptions {
  contacts: number;
  groups: number;
  events: number;
  /** Seed of the random sequence; the same seed gives the same database. */
  seed?: number;
  /** A file of an earlier schema: version 2, contact tags in place of most
   * groups, and inline photos in place of photo files. */
  legacy?: boolean;
}

/** A contact as older files hold it. */
export type GeneratedContact = Contact & { tags?: string[] };

export interface GeneratedDatabase extends Database {
  contacts: GeneratedContact[];
}

const firstNames = [
  "Anna", "Lena", "Marie", "Sophie", "Laura", "Julia", "Lea", "Hannah", "Katharina", "Sarah",
  "Johanna", "Clara", "Emma", "Mia", "Greta", "Ingrid", "Ursula", "Renate", "Gisela", "Monika",
  "Jürgen", "Lukas", "Jonas", "Felix", "Maximilian", "Paul", "Leon", "Tobias", "Matthias", "Stefan",
  "Thomas", "Michael", "Andreas", "Wolfgang", "Klaus", "Günter", "Dieter", "Horst", "Jörg", "Björn",
  "Sören", "Uwe", "Bernd", "Frank", "Heike", "Birgit", "Sabine", "Petra", "Dörte", "Käthe",
];

const lastNames = [
  "Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker", "Schulz", "Hoffmann",
  "Schäfer", "Koch", "Bauer", "Richter", "Klein", "Wolf", "Schröder", "Neumann", "Schwarz", "Zimmermann",
  "Braun", "Krüger", "Hofmann", "Hartmann", "Lange", "Schmitt", "Werner", "Schmitz", "Krause", "Meier",
  "Lehmann", "Schmid", "Schulze", "Maier", "Köhler", "Herrmann", "König", "Walter", "Mayer", "Huber",
  "Kaiser", "Fuchs", "Peters", "Lang", "Scholz", "Möller", "Weiß", "Jung", "Hahn", "Vogel",
];

const cities: [string, string][] = [
  ["Berlin", "10115"], ["Hamburg", "20095"], ["München", "80331"], ["Köln", "50667"], ["Frankfurt am Main", "60311"],
  ["Stuttgart", "70173"], ["Düsseldorf", "40213"], ["Leipzig", "04109"], ["Dortmund", "44135"], ["Essen", "45127"],
  ["Bremen", "28195"], ["Dresden", "01067"], ["Hannover", "30159"], ["Nürnberg", "90402"], ["Lübeck", "23552"],
  ["Göttingen", "37073"], ["Würzburg", "97070"], ["Osnabrück", "49074"], ["Saarbrücken", "66111"], ["Tübingen", "72070"],
];

const streets = [
  "Hauptstraße", "Schulstraße", "Gartenstraße", "Bahnhofstraße", "Dorfstraße", "Bergstraße", "Lindenstraße",
  "Kirchweg", "Am Markt", "Mühlenweg", "Goethestraße", "Schillerplatz", "Rosenweg", "Birkenallee", "Feldstraße",
];

const companies = [
  "Bäckerei Sonnenschein", "Müller & Söhne GmbH", "Stadtwerke", "Autohaus Krüger", "Praxis Dr. Weber",
  "Blumen Vogel", "Kanzlei Hartmann", "Gärtnerei Grün", "Schreinerei Holzwurm", "Buchhandlung Seitenweise",
  "Ingenieurbüro Lange", "Café am Eck", "Fahrradladen Speiche", "Steuerbüro König", "Getränke Hahn",
];

const noteLines = [
  "Trinkt lieber Tee als Kaffee.",
  "Hat im Mai Geburtstag – Karte nicht vergessen.",
  "Kennen uns aus dem Chor.",
  "Ruft am liebsten abends an.",
  "Vegetarisch, keine Nüsse.",
  "Hilft beim Sommerfest mit dem Grill.",
  "Schuldet mir noch das Buch über Ostfriesland.",
  "Neue Adresse seit dem Umzug im Frühjahr.",
  "Kinder: Paul und Greta.",
  "Bitte nur per E-Mail kontaktieren.",
];

const groupWords = [
  "Familie", "Freunde", "Nachbarn", "Kollegen", "Verein", "Chor", "Kunden", "Lieferanten", "Eltern",
  "Sportgruppe", "Lesekreis", "Ärzte", "Handwerker", "Schule", "Gemeinde", "Presse", "Förderkreis",
];

const groupDescriptions = [
  "Alle, die beim Sommerfest helfen",
  "Einladungen zur Weihnachtsfeier",
  "Bitte nur dienstlich anschreiben",
  "Newsletter viermal im Jahr",
  "Treffen jeden zweiten Donnerstag",
];

const eventWords = [
  "Sommerfest", "Weihnachtsfeier", "Jahreshauptversammlung", "Grillabend", "Konzert", "Lesung",
  "Geburtstag", "Wanderung", "Flohmarkt", "Stammtisch", "Tag der offenen Tür", "Neujahrsempfang",
];

const colors: GroupColor[] = [
  "red", "orange", "amber", "yellow", "lime", "green", "emerald", "teal", "cyan",
  "sky", "blue", "indigo", "violet", "purple", "fuchsia", "pink", "rose",
];

/** mulberry32: small, fast and good enough for test data. */
function randomSequence(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

class Source {
  readonly next: () => number;
  constructor(seed: number) {
    this.next = randomSequence(seed);
  }
  int(below: number): number {
    return Math.floor(this.next() * below);
  }
  pick<T>(list: readonly T[]): T {
    return list[this.int(list.length)];
  }
  chance(p: number): boolean {
    return this.next() < p;
  }
  hex(digits: number): string {
    let text = "";
    for (let i = 0; i < digits; i++) text += "0123456789abcdef"[this.int(16)];
    return text;
  }
  uuid(): string {
    return `${this.hex(8)}-${this.hex(4)}-4${this.hex(3)}-${"89ab"[this.int(4)]}${this.hex(3)}-${this.hex(12)}`;
  }
  /** A time between 2019 and 2025, in stored form. */
  time(): string {
    return new Date(Date.UTC(2019, 0, 1) + this.int(6 * 365 * 24 * 3600) * 1000 + this.int(1000)).toISOString();
  }
}

function mailPart(text: string): string {
  return text
    .toLowerCase()
    .replace(/ä/g, "ae")
    .replace(/ö/g, "oe")
    .replace(/ü/g, "ue")
    .replace(/ß/g, "ss")
    .replace(/[^a-z0-9]+/g, "");
}

function phone(source: Source, prefix: string): string {
  return `${prefix} ${100000 + source.int(9000000)}`;
}

const base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/** Random Base64 text that inline photos are cut from. */
function photoPool(source: Source): string {
  const chars: string[] = [];
  for (let i = 0; i < 65536; i++) chars.push(base64Alphabet[source.int(64)]);
  return chars.join("");
}

/** About 6 KB of Base64, the size of a small stored photo. */
function inlinePhoto(source: Source, pool: string): string {
  const start = source.int(pool.length - 6000);
  return "data:image/jpeg;base64,/9j/4AAQSkZJRg" + pool.slice(start, start + 6000);
}

function makeContact(source: Source, index: number, pool: string | undefined): GeneratedContact {
  const firstName = source.pick(firstNames);
  const lastName = source.pick(lastNames);
  const createdAt = source.time();
  const id = source.uuid();
  const contact: GeneratedContact = { id, firstName, lastName } as GeneratedContact;
  if (source.chance(0.85)) {
    contact.email = `${mailPart(firstName)}.${mailPart(lastName)}${index % 97}@${source.pick(["example.de", "post.example", "mail.example.org"])}`;
  }
  if (source.chance(0.6)) contact.phone = phone(source, "030");
  if (source.chance(0.5)) contact.mobile = phone(source, "0170");
  if (source.chance(0.3)) contact.company = source.pick(companies);
  if (source.chance(0.55)) {
    const [city, zip] = source.pick(cities);
    contact.street = `${source.pick(streets)} ${1 + source.int(120)}`;
    contact.city = city;
    contact.zip = zip;
    contact.country = "Deutschland";
  }
  if (source.chance(0.3)) {
    contact.birthday = `${1940 + source.int(65)}-${String(1 + source.int(12)).padStart(2, "0")}-${String(1 + source.int(28)).padStart(2, "0")}`;
  }
  if (source.chance(0.3)) {
    const paragraphs = 1 + source.int(3);
    const lines: string[] = [];
    for (let i = 0; i < paragraphs; i++) lines.push(source.pick(noteLines));
    contact.notes = lines.join("\n\n");
  }
  if (source.chance(0.2)) {
    if (pool !== undefined) contact.avatarDataUrl = inlinePhoto(source, pool);
    else contact.avatarFile = `${id}-${(Date.parse(createdAt) + source.int(1e9)).toString(36)}.jpg`;
  }
  contact.archived = source.chance(0.05);
  contact.createdAt = createdAt;
  const changedAt = source.time();
  contact.updatedAt = changedAt > createdAt ? changedAt : createdAt;
  return contact;
}

function groupName(index: number): string {
  const word = groupWords[index % groupWords.length];
  const round = Math.floor(index / groupWords.length);
  return round === 0 ? word : `${word} ${round + 1}`;
}

/** Group sizes fall off with the group's rank, as in real address books: a
 * few large groups, many small ones. On average a contact is in one and a
 * half groups, so the memberships grow in step with the contacts. */
function groupSizes(source: Source, groups: number, contacts: number): number[] {
  const weights: number[] = [];
  for (let rank = 0; rank < groups; rank++) weights.push(1 / (1 + rank / 3));
  const total = weights.reduce((sum, w) => sum + w, 0);
  return weights.map((w) =>
    Math.max(1, Math.min(contacts, Math.round(((1.5 * contacts * w) / total) * (0.75 + source.next() / 2)))),
  );
}

function pickMembers(source: Source, ids: readonly string[], count: number): string[] {
  const members = new Set<string>();
  while (members.size < count) members.add(ids[source.int(ids.length)]);
  return [...members];
}

export function generateDatabase(options: GenerateOptions): GeneratedDatabase {
  const source = new Source(options.seed ?? 1);
  const legacy = options.legacy === true;

  const pool = legacy ? photoPool(source) : undefined;
  const contacts: GeneratedContact[] = [];
  for (let i = 0; i < options.contacts; i++) contacts.push(makeContact(source, i, pool));
  const ids = contacts.map((c) => c.id);

  const groups: Group[] = [];
  const tagGroups = legacy ? Math.min(options.groups, 40) : 0;
  const byId = new Map(contacts.map((c) => [c.id, c] as const));
  const sizes = groupSizes(source, options.groups, ids.length);
  for (let i = 0; i < options.groups; i++) {
    const members = ids.length === 0 ? [] : pickMembers(source, ids, sizes[i]);
    if (i < tagGroups) {
      // In an earlier schema these memberships were tags on the contacts.
      const tag = groupName(i);
      for (const id of members) (byId.get(id)!.tags ??= []).push(source.chance(0.1) ? tag.toLowerCase() : tag);
      continue;
    }
    const createdAt = source.time();
    const group: Group = { id: source.uuid(), name: groupName(i) } as Group;
    if (source.chance(0.4)) group.description = source.pick(groupDescriptions);
    group.color = source.pick(colors);
    group.contactIds = members;
    group.createdAt = createdAt;
    group.updatedAt = createdAt;
    groups.push(group);
  }

  const events: Event[] = [];
  for (let i = 0; i < options.events; i++) {
    const attendees: Attendee[] = [];
    if (ids.length > 0) {
      for (const id of pickMembers(source, ids, Math.min(ids.length, 5 + source.int(56)))) attendees.push({ contactId: id });
    }
    const invitedGroups = new Set<string>();
    for (let g = source.int(4); g > 0 && groups.length > 0; g--) invitedGroups.add(source.pick(groups).id);
    for (const groupId of invitedGroups) attendees.push({ groupId });
    const createdAt = source.time();
    const event: Event = { id: source.uuid(), name: `${source.pick(eventWords)} ${2019 + (i % 7)}` } as Event;
    if (source.chance(0.5)) event.description = "Bitte bis eine Woche vorher zusagen.";
    event.eventDate = source.time();
    if (source.chance(0.7)) event.location = source.pick(cities)[0];
    event.attendees = attendees;
    event.createdAt = createdAt;
    event.updatedAt = createdAt;
    events.push(event);
  }

  const distinctPersons: string[][] = [];
  for (let i = 0; ids.length >= 2 && i < Math.ceil(ids.length / 1000); i++) {
    distinctPersons.push(pickMembers(source, ids, 2).sort());
  }

  return { version: legacy ? 2 : 3, contacts, groups, events, distinctPersons };
}
