import {
  CalendarDays,
  CheckSquare,
  FileText,
  Filter,
  FolderKanban,
  HardDrive,
  History,
  Link2,
  Merge,
  Search,
  ShieldCheck,
  SquareUserRound,
  UserPlus,
  Users,
} from "lucide-react";
import { contactRowTarget, importDropZone, navTarget, tourTarget } from "./anchors";
import type { TourContact, TourContext, TourGroup, TourStep } from "./types";

const contactsTip = {
  added: "Erfundene Übungspersonen — am Ende sind sie wieder weg.",
  unchanged: "Der Rundgang zeigt nur, wo was ist. Geändert wird nichts.",
};

function importFirstStep(): TourStep {
  return {
    id: "import-first",
    route: "/settings",
    target: tourTarget("settings-csv"),
    icon: FileText,
    emphasis: true,
    title: "Zuerst deine Liste",
    body: "Zieh deine Excel-Datei oder die Liste aus Outlook einfach hier hinein — auch mehrere. Spalten und Reiter erkennt die App selbst.",
    tip: "Doppelte Einträge sucht sie dabei gleich mit heraus.",
    placement: "left",
    dropZone: importDropZone(),
  };
}

function contactsStep(context: TourContext): TourStep {
  // Sample data the user loaded before the tour stay after it, so only the
  // tour's own ones are announced as leaving again.
  const added = context.demoAdded ?? context.demo;
  return {
    id: "contacts",
    route: "/contacts",
    target: navTarget("contacts"),
    icon: Users,
    title: "Hier wohnen deine Kontakte",
    body: "Jede Person mit Telefon, E-Mail, Adresse, Geburtstag und Notizen. Links wechselst du die Bereiche.",
    tip: added ? contactsTip.added : contactsTip.unchanged,
    placement: "right",
  };
}

function searchStep(contact: TourContact | null): TourStep {
  const step: TourStep = {
    id: "search",
    route: "/contacts",
    target: tourTarget("search"),
    icon: Search,
    title: "Einfach tippen",
    body: "Name, Firma, Ort oder Nummer — die Liste passt sich sofort an.",
    placement: "bottom",
  };
  // A contact without any name has no probe, and an empty search finds
  // everybody, so the tip would promise nothing.
  if (contact !== null && contact.probe !== "") {
    step.tip = `Zwei Buchstaben genügen: „${contact.probe}“ findet ${contact.fullName}.`;
  }
  return step;
}

function rowStep(contact: TourContact): TourStep {
  return {
    id: "row",
    route: "/contacts",
    target: contactRowTarget(contact.id),
    icon: SquareUserRound,
    title: "Ein Klick auf den Namen",
    body: `Ein Klick auf die Zeile schlägt die Person auf — hier „${contact.fullName}“.`,
    placement: "bottom",
    contactRow: contact.id,
  };
}

function profileStep(contact: TourContact): TourStep {
  return {
    id: "profile",
    route: `/contacts/${encodeURIComponent(contact.id)}`,
    target: tourTarget("contact-card"),
    icon: SquareUserRound,
    title: `Alles über ${contact.firstName} auf einer Seite`,
    body: "Ändern kannst du alles über „Bearbeiten“ oben rechts.",
    tip: "Speichern musst du nie — das macht die App selbst.",
    placement: "bottom",
  };
}

function groupsStep(group: TourGroup | null): TourStep {
  const step: TourStep = {
    id: "groups",
    route: "/groups",
    target: navTarget("groups"),
    icon: FolderKanban,
    title: "Gruppen sind Schubladen",
    body:
      group === null
        ? "Familie, Verein, Kundschaft. Eine Person darf in mehreren Gruppen stehen und bleibt trotzdem eine Person: Änderungen gelten überall."
        : "Familie, Verein, Kundschaft. Eine Person darf in mehreren Gruppen stehen.",
    placement: "right",
  };
  if (group === null) step.emphasis = true;
  return step;
}

function onePlaceStep(group: TourGroup, contact: TourContact | null): TourStep {
  return {
    id: "one-place",
    route: `/groups/${encodeURIComponent(group.id)}`,
    target: tourTarget("group-members"),
    icon: Link2,
    emphasis: true,
    title: "Jede Person gibt es nur EINMAL",
    body:
      group.withContact && contact !== null
        ? `In „${group.name}“ steht ${contact.firstName} — keine Kopie, sondern dieselbe Person wie in der Kontaktliste.`
        : `Die Namen in „${group.name}“ sind keine Kopien, sondern dieselben Personen wie in der Kontaktliste.`,
    tip: "Telefonnummer einmal ändern — sie ist überall neu.",
    placement: "top",
  };
}

function bulkStep(): TourStep {
  return {
    id: "bulk",
    route: "/contacts",
    target: tourTarget("bulk-select"),
    icon: CheckSquare,
    title: "Mehrere gleichzeitig",
    body: "Häkchen setzen — oben erscheint eine Leiste für Gruppe oder Archiv.",
    tip: "Archiv heißt: aus der Liste raus, aber nicht gelöscht.",
    placement: "right",
  };
}

function groupFilterStep(): TourStep {
  return {
    id: "group-filter",
    route: "/contacts",
    target: tourTarget("group-filter"),
    icon: Filter,
    title: "Gruppen sind auch Filter",
    body: "Ein Klick zeigt nur die Personen dieser Gruppe, ein zweiter wieder alle. Zwei Gruppen angeklickt heißt: nur wer in beiden steht.",
    placement: "bottom",
  };
}

function duplicatesStep(): TourStep {
  return {
    id: "duplicates",
    route: "/settings",
    target: tourTarget("settings-csv"),
    icon: Merge,
    emphasis: true,
    title: "Dieselbe Person, dreimal in der Liste",
    body: "Nach dem Einlesen fragt die App bei jedem Fall nach, der nicht eindeutig ist: Du siehst die Einträge nebeneinander und klickst an, was bleiben soll.",
    tip: "Was eindeutig dieselbe Person ist, legt sie schon von selbst zusammen.",
    placement: "left",
  };
}

function csvStep(): TourStep {
  return {
    id: "csv",
    route: "/settings",
    target: tourTarget("settings-csv"),
    icon: FileText,
    title: "Alte Listen übernehmen",
    body: "Excel-Dateien und Listen aus Outlook oder Adressbuch einfach ins Feld ziehen — auch mehrere. Spalten und Reiter erkennt die App selbst.",
    placement: "left",
    dropZone: importDropZone(),
  };
}

function newContactStep(): TourStep {
  return {
    id: "new-contact",
    route: "/contacts",
    target: tourTarget("new-contact"),
    icon: UserPlus,
    title: "So kommt jemand Neues dazu",
    body: "Nur der Name ist Pflicht — alles andere kannst du später nachtragen.",
    placement: "bottom",
  };
}

function eventsStep(): TourStep {
  return {
    id: "events",
    route: "/events",
    target: navTarget("events"),
    icon: CalendarDays,
    title: "Events mit Gästeliste",
    body: "Lade einzelne Personen oder ganze Gruppen zu einem Fest ein.",
    tip: "Wächst die Gruppe, wächst die Gästeliste mit.",
    placement: "right",
  };
}

function historyStep(): TourStep {
  return {
    id: "history",
    route: "/history",
    target: navTarget("history"),
    icon: History,
    title: "Jede Änderung steht hier",
    body: "Jede einzelne lässt sich zurücknehmen, auch die von letzter Woche.",
    tip: "Nur diese eine — was du danach getippt hast, bleibt stehen.",
    placement: "right",
  };
}

function backupStep(): TourStep {
  return {
    id: "backup",
    route: "/settings",
    target: tourTarget("settings-backup"),
    icon: HardDrive,
    title: "Sicherheitskopie zum Mitnehmen",
    body: "„Backup exportieren“ packt alles in eine Datei — gut für einen USB-Stick.",
    placement: "left",
  };
}

function safetyStep(): TourStep {
  return {
    id: "safety",
    route: "/contacts",
    target: tourTarget("safety"),
    icon: ShieldCheck,
    title: "Nichts geht verloren",
    body: "Alles bleibt auf diesem Computer. Gespeichert wird automatisch, gesichert täglich.",
    tip: "Nach dem Löschen steht unten 15 Sekunden lang „Rückgängig“.",
    placement: "right",
  };
}

/** The steps of a tour over the database the context describes, in order:
 * those that need an example contact or group are left out without one, and
 * the import comes first or among the settings as the tour was started. */
export function buildTourSteps(context: TourContext): TourStep[] {
  const { contact, group } = context;
  const steps: TourStep[] = [];
  if (context.startWithImport) steps.push(importFirstStep());
  steps.push(contactsStep(context), searchStep(contact));
  if (contact !== null) steps.push(rowStep(contact), profileStep(contact));
  steps.push(groupsStep(group));
  if (group !== null) steps.push(onePlaceStep(group, contact));
  if (contact !== null) steps.push(bulkStep());
  if (context.hasGroupChips) steps.push(groupFilterStep());
  steps.push(duplicatesStep());
  if (!context.startWithImport) steps.push(csvStep());
  steps.push(newContactStep(), eventsStep(), historyStep(), backupStep(), safetyStep());
  return steps;
}
