// The invented people, groups and events of the sample data. The tables are
// built on each call, because birthdays and event dates count from today.

import type { Contact, GroupColor } from "../model";
import { birthdayInDays, daysFromTodayNoon, ymd } from "./sampleDataDates";
import { demoId } from "./sampleDataIds";

type SeedFieldsAlwaysSet = "firstName" | "lastName" | "email" | "city" | "country";
type SeedFieldsSometimesSet = "phone" | "mobile" | "company" | "street" | "zip" | "birthday" | "notes";

export type DemoContactSeed = { key: string; archived?: true } & Required<Pick<Contact, SeedFieldsAlwaysSet>> &
  Partial<Pick<Contact, SeedFieldsSometimesSet>>;

export interface DemoGroupSeed {
  key: string;
  name: string;
  description: string;
  color: GroupColor;
  /** Contact seed keys, in the order they joined. */
  members: string[];
}

export interface DemoEventSeed {
  key: string;
  name: string;
  description: string;
  /** ISO time of the event. */
  date: string;
  location: string;
  /** Invited groups by seed key. */
  groups?: string[];
  /** Directly invited contacts by seed key. */
  contacts?: string[];
}

/** The name of the group that holds every sample contact. */
export const demoGroupName = "Beispiel";
export const demoGroupKey = "beispiel";
export const demoGroupDescription = "Beispieldaten zum Ausprobieren — jederzeit löschbar.";
export const demoGroupColor: GroupColor = "violet";

const firstContactKey = "anna";

/** The contact the tour prefers as its example. */
export const sampleContactId = demoId("c", firstContactKey);

export function demoContacts(): DemoContactSeed[] {
  return [
    {
      key: firstContactKey,
      firstName: "Anna",
      lastName: "Lehmann",
      email: "anna.lehmann@example.com",
      mobile: "+49 151 2345 6701",
      phone: "+49 30 23125 101",
      company: "Lehmann & Partner Architektur",
      street: "Kastanienallee 12",
      zip: "10435",
      city: "Berlin",
      country: "Deutschland",
      birthday: birthdayInDays(6, 1986),
      notes: "Kennt sich mit Altbausanierung aus.\n\nAm besten abends anrufen.",
    },
    {
      key: "jonas",
      firstName: "Jonas",
      lastName: "Becker",
      email: "jonas.becker@example.org",
      phone: "+49 40 66969 202",
      company: "Hafenblick Reisen",
      street: "Große Elbstraße 48",
      zip: "22767",
      city: "Hamburg",
      country: "Deutschland",
      birthday: ymd(1979, 3, 14),
      notes: "Plant gerade die Herbstreise nach Lissabon.",
    },
    {
      key: "mira",
      firstName: "Mira",
      lastName: "Schäfer",
      email: "mira@example.net",
      mobile: "+49 160 3456 7802",
      company: "Studio Farbwerk",
      city: "Leipzig",
      country: "Deutschland",
      birthday: ymd(1991, 11, 2),
      notes: "Gestaltet die Einladungen für das Sommerfest.",
    },
    {
      key: "felix",
      firstName: "Felix",
      lastName: "Wagner",
      email: "felix.wagner@example.com",
      phone: "+49 221 4710 303",
      company: "Wagner Fahrradwerkstatt",
      city: "Köln",
      country: "Deutschland",
      birthday: ymd(1968, 7, 23),
    },
    {
      key: "lena",
      firstName: "Lena",
      lastName: "Gruber",
      email: "lena.gruber@example.org",
      mobile: "+43 660 123 4567",
      company: "Kaffeehaus Gruber",
      street: "Praterstraße 21",
      zip: "1020",
      city: "Wien",
      country: "Österreich",
      notes: "Röstet ihren Kaffee selbst und bringt immer eine Tüte mit.",
    },
    {
      key: "tim",
      firstName: "Tim",
      lastName: "Hofer",
      email: "tim.hofer@example.net",
      mobile: "+49 170 4567 8903",
      city: "Dresden",
      country: "Deutschland",
      birthday: birthdayInDays(19, 1989),
    },
    {
      key: "sophie",
      firstName: "Sophie",
      lastName: "Krüger",
      email: "sophie.krueger@example.com",
      mobile: "+49 152 5678 9004",
      street: "Gollierstraße 7",
      zip: "80339",
      city: "München",
      country: "Deutschland",
      birthday: ymd(1995, 5, 30),
      notes: "Läuft im Frühjahr ihren ersten Halbmarathon.",
    },
    {
      key: "paul",
      firstName: "Paul",
      lastName: "Neuber",
      email: "paul.neuber@example.org",
      phone: "+49 761 2020 405",
      street: "Wiesentalstraße 3",
      zip: "79115",
      city: "Freiburg",
      country: "Deutschland",
      birthday: ymd(1962, 9, 8),
    },
    {
      key: "clara",
      firstName: "Clara",
      lastName: "Wolf",
      email: "clara.wolf@example.net",
      mobile: "+49 157 6789 0105",
      company: "Stadtgärtnerei Wolf",
      city: "Stuttgart",
      country: "Deutschland",
    },
    {
      key: "emil",
      firstName: "Emil",
      lastName: "Schulz",
      email: "emil.schulz@example.com",
      mobile: "+49 162 7890 1206",
      company: "Schulz Tontechnik",
      city: "Bremen",
      country: "Deutschland",
      birthday: ymd(1984, 1, 19),
      notes: "Leiht uns fürs Sommerfest die Lautsprecher.",
    },
    {
      key: "greta",
      firstName: "Greta",
      lastName: "Braun",
      email: "greta.braun@example.org",
      phone: "+49 511 3030 507",
      company: "Buchhandlung am Markt",
      city: "Hannover",
      country: "Deutschland",
    },
    {
      key: "otto",
      firstName: "Otto",
      lastName: "Vogel",
      email: "otto.vogel@example.net",
      city: "Kiel",
      country: "Deutschland",
      notes: "Ist nach Norwegen gezogen, Kontakt ruht.",
      archived: true,
    },
  ];
}

export function demoGroups(): DemoGroupSeed[] {
  return [
    {
      key: "lauftreff",
      name: "Lauftreff",
      description: "Jeden Samstag um neun am Stadtpark.",
      color: "rose",
      members: ["sophie", "paul", "tim"],
    },
    {
      key: "umbau",
      name: "Projekt Umbau",
      description: "Alle, die beim Umbau der alten Werkstatt mitplanen.",
      color: "indigo",
      members: ["anna", "mira"],
    },
    {
      key: "garten",
      name: "Gemeinschaftsgarten",
      description: "Die Nachbarschaft, die sich um die Beete im Hof kümmert.",
      color: "emerald",
      members: ["felix", "clara", "otto"],
    },
    {
      key: "kunden",
      name: "Kundschaft",
      description: "Menschen, für die du gerade etwas auf die Beine stellst.",
      color: "amber",
      members: ["jonas", "lena", "greta"],
    },
    {
      key: "chor",
      name: "Chor",
      description: "Die Stimmen aus der Mittwochsprobe.",
      color: "sky",
      members: ["tim", "emil"],
    },
  ];
}

export function demoEvents(): DemoEventSeed[] {
  return [
    {
      key: "sommerfest",
      name: "Sommerfest im Hof",
      description: "Grillen, Musik und Kuchen für alle, die mögen.",
      date: daysFromTodayNoon(12),
      location: "Innenhof der alten Werkstatt",
      groups: ["lauftreff", "garten"],
      contacts: ["lena", "emil"],
    },
    {
      key: "tausch",
      name: "Pflanzentausch",
      description: "Ableger mitbringen, neue mitnehmen.",
      date: daysFromTodayNoon(34),
      location: "Gemeinschaftsgarten",
      groups: ["garten"],
    },
    {
      key: "planung",
      name: "Planungsrunde Umbau",
      description: "Grundrisse ansehen und die nächsten Schritte festlegen.",
      date: daysFromTodayNoon(-9),
      location: "Café am Markt",
      contacts: ["anna", "mira"],
    },
  ];
}
