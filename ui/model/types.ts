// The records of the address book. Values are never changed once the data
// store holds them: a change builds a new Database that shares every record
// and list it leaves alone.

export interface Contact {
  id: string;
  firstName: string;
  lastName: string;
  email?: string;
  phone?: string;
  mobile?: string;
  company?: string;
  street?: string;
  city?: string;
  zip?: string;
  country?: string;
  /** YYYY-MM-DD */
  birthday?: string;
  /** Stored unchanged; paragraphs are separated by an empty line. */
  notes?: string;
  /** Name of the photo file in "avatars". */
  avatarFile?: string;
  /** Legacy inline photo ("data:…"); loading moves it into a file. */
  avatarDataUrl?: string;
  archived: boolean;
  createdAt: string;
  updatedAt: string;
}

export type GroupColor =
  | "red"
  | "orange"
  | "amber"
  | "yellow"
  | "lime"
  | "green"
  | "emerald"
  | "teal"
  | "cyan"
  | "sky"
  | "blue"
  | "indigo"
  | "violet"
  | "purple"
  | "fuchsia"
  | "pink"
  | "rose";

export interface Group {
  id: string;
  name: string;
  description?: string;
  color: GroupColor;
  /** Existing contacts, each once, in the order they joined. */
  contactIds: string[];
  createdAt: string;
  updatedAt: string;
}

/** Exactly one of the two ids. */
export type Attendee = { contactId: string; groupId?: undefined } | { groupId: string; contactId?: undefined };

export interface Event {
  id: string;
  name: string;
  description?: string;
  eventDate: string;
  location?: string;
  attendees: Attendee[];
  createdAt: string;
  updatedAt: string;
}

/** Two or more contact ids, sorted by UTF-16 code units, declared to be
 * different people. Readers tolerate ids that name no contact. */
export type DistinctPersonSet = string[];

export interface Database {
  version: number;
  contacts: Contact[];
  groups: Group[];
  events: Event[];
  distinctPersons: DistinctPersonSet[];
}

export interface RepairReport {
  repaired: number;
  dropped: number;
  /** Stored birthdays that could not be read as a day and were removed. */
  unreadableBirthdays: number;
  tagsConverted: number;
}

export interface RepairResult {
  db: Database;
  report: RepairReport;
}

export interface ColorClasses {
  bg: string;
  text: string;
  ring: string;
  dot: string;
}

/** Counts per record kind. */
export interface RecordCounts {
  contacts: number;
  groups: number;
  events: number;
}
