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
import { describe, expect, it } from "vitest";
import { emptyDatabase, type Database } from "../../model";
import { contact, database, group } from "../../model/testing/records";
import { addDemoData, sampleContactId } from "../index";
import { buildTourContext } from "./tourContext";
import { buildTourSteps } from "./tourSteps";
import type { TourContext, TourStep } from "./types";

const stepsOf = (db: Database, startWithImport = false, demoAdded?: boolean) =>
  buildTourSteps(buildTourContext(db, startWithImport, demoAdded));
const idsOf = (steps: readonly TourStep[]) => steps.map((step) => step.id);
const stepOf = (steps: readonly TourStep[], id: string) => steps.find((step) => step.id === id);

const sample = addDemoData(emptyDatabase());
const anna = contact("anna", { firstName: "Anna", lastName: "Lehmann" });
const bert = contact("bert", { firstName: "Bert", lastName: "Lorenz" });

const shortest = ["contacts", "search", "groups", "duplicates", "csv", "new-contact", "events", "history", "backup", "safety"];
const withContact = ["contacts", "search", "row", "profile", "groups", "bulk", "duplicates", "csv", "new-contact", "events", "history", "backup", "safety"];
const full = ["contacts", "search", "row", "profile", "groups", "one-place", "bulk", "group-filter", "duplicates", "csv", "new-contact", "events", "history", "backup", "safety"];

describe("buildTourSteps over databases", () => {
  it.each<[string, Database, boolean, string[]]>([
    ["an empty database", emptyDatabase(), false, shortest],
    [
      "an empty database with the import first",
      emptyDatabase(),
      true,
      ["import-first", ...shortest.filter((id) => id !== "csv")],
    ],
    ["only sample data", sample, false, full],
    ["own contacts without groups", database({ contacts: [anna, bert] }), false, withContact],
    ["a group with the example contact", database({ contacts: [anna, bert], groups: [group("g", "Chor", ["bert", "anna"])] }), false, full],
    ["a group without the example contact", database({ contacts: [anna, bert], groups: [group("g", "Chor", ["bert"])] }), false, full],
    ["groups whose members are all archived", database({ contacts: [anna, { ...bert, archived: true }], groups: [group("g", "Chor", ["bert"])] }), false, withContact],
    [
      "archived contacts only",
      database({ contacts: [{ ...anna, archived: true }], groups: [group("g", "Chor", ["anna"])] }),
      false,
      shortest,
    ],
  ])("%s", (_, db, startWithImport, expected) => {
    expect(idsOf(stepsOf(db, startWithImport))).toEqual(expected);
  });

  it("has the import at most once, first or among the settings", () => {
    const imported = stepsOf(sample, true);
    expect(idsOf(imported)).toEqual(["import-first", ...full.filter((id) => id !== "csv")]);
    expect(imported).toHaveLength(15);
  });
});

// The whole tour over the sample data, as the user sees it.
describe("the tour over the sample data", () => {
  const steps = stepsOf(sample);
  const exampleGroup = sample.groups[1];

  it("names the sample data's first contact and the group that lists it", () => {
    expect(exampleGroup.contactIds).toContain(sampleContactId);
    expect(steps.map(({ id, route, target, icon, emphasis, placement }) => ({ id, route, target, icon, emphasis, placement }))).toEqual([
      { id: "contacts", route: "/contacts", target: '[data-tour="nav-contacts"]', icon: Users, emphasis: undefined, placement: "right" },
      { id: "search", route: "/contacts", target: '[data-tour="search"]', icon: Search, emphasis: undefined, placement: "bottom" },
      {
        id: "row",
        route: "/contacts",
        target: `[data-tour="contacts-table"] [data-contact-id="${sampleContactId}"]`,
        icon: SquareUserRound,
        emphasis: undefined,
        placement: "bottom",
      },
      { id: "profile", route: `/contacts/${sampleContactId}`, target: '[data-tour="contact-card"]', icon: SquareUserRound, emphasis: undefined, placement: "bottom" },
      { id: "groups", route: "/groups", target: '[data-tour="nav-groups"]', icon: FolderKanban, emphasis: undefined, placement: "right" },
      { id: "one-place", route: `/groups/${exampleGroup.id}`, target: '[data-tour="group-members"]', icon: Link2, emphasis: true, placement: "top" },
      { id: "bulk", route: "/contacts", target: '[data-tour="bulk-select"]', icon: CheckSquare, emphasis: undefined, placement: "right" },
      { id: "group-filter", route: "/contacts", target: '[data-tour="group-filter"]', icon: Filter, emphasis: undefined, placement: "bottom" },
      { id: "duplicates", route: "/settings", target: '[data-tour="settings-csv"]', icon: Merge, emphasis: true, placement: "left" },
      { id: "csv", route: "/settings", target: '[data-tour="settings-csv"]', icon: FileText, emphasis: undefined, placement: "left" },
      { id: "new-contact", route: "/contacts", target: '[data-tour="new-contact"]', icon: UserPlus, emphasis: undefined, placement: "bottom" },
      { id: "events", route: "/events", target: '[data-tour="nav-events"]', icon: CalendarDays, emphasis: undefined, placement: "right" },
      { id: "history", route: "/history", target: '[data-tour="nav-history"]', icon: History, emphasis: undefined, placement: "right" },
      { id: "backup", route: "/settings", target: '[data-tour="settings-backup"]', icon: HardDrive, emphasis: undefined, placement: "left" },
      { id: "safety", route: "/contacts", target: '[data-tour="safety"]', icon: ShieldCheck, emphasis: undefined, placement: "right" },
    ]);
  });

  it("says what each step shows", () => {
    expect(steps.map(({ title, body, tip }) => [title, body, tip])).toEqual([
      [
        "Hier wohnen deine Kontakte",
        "Jede Person mit Telefon, E-Mail, Adresse, Geburtstag und Notizen. Links wechselst du die Bereiche.",
        "Erfundene Übungspersonen — am Ende sind sie wieder weg.",
      ],
      ["Einfach tippen", "Name, Firma, Ort oder Nummer — die Liste passt sich sofort an.", "Zwei Buchstaben genügen: „Ann“ findet Anna Lehmann."],
      ["Ein Klick auf den Namen", "Ein Klick auf die Zeile schlägt die Person auf — hier „Anna Lehmann“.", undefined],
      ["Alles über Anna auf einer Seite", "Ändern kannst du alles über „Bearbeiten“ oben rechts.", "Speichern musst du nie — das macht die App selbst."],
      ["Gruppen sind Schubladen", "Familie, Verein, Kundschaft. Eine Person darf in mehreren Gruppen stehen.", undefined],
      [
        "Jede Person gibt es nur EINMAL",
        `In „${exampleGroup.name}“ steht Anna — keine Kopie, sondern dieselbe Person wie in der Kontaktliste.`,
        "Telefonnummer einmal ändern — sie ist überall neu.",
      ],
      ["Mehrere gleichzeitig", "Häkchen setzen — oben erscheint eine Leiste für Gruppe oder Archiv.", "Archiv heißt: aus der Liste raus, aber nicht gelöscht."],
      [
        "Gruppen sind auch Filter",
        "Ein Klick zeigt nur die Personen dieser Gruppe, ein zweiter wieder alle. Zwei Gruppen angeklickt heißt: nur wer in beiden steht.",
        undefined,
      ],
      [
        "Dieselbe Person, dreimal in der Liste",
        "Nach dem Einlesen fragt die App bei jedem Fall nach, der nicht eindeutig ist: Du siehst die Einträge nebeneinander und klickst an, was bleiben soll.",
        "Was eindeutig dieselbe Person ist, legt sie schon von selbst zusammen.",
      ],
      [
        "Alte Listen übernehmen",
        "Excel-Dateien und Listen aus Outlook oder Adressbuch einfach ins Feld ziehen — auch mehrere. Spalten und Reiter erkennt die App selbst.",
        undefined,
      ],
      ["So kommt jemand Neues dazu", "Nur der Name ist Pflicht — alles andere kannst du später nachtragen.", undefined],
      ["Events mit Gästeliste", "Lade einzelne Personen oder ganze Gruppen zu einem Fest ein.", "Wächst die Gruppe, wächst die Gästeliste mit."],
      [
        "Jede Änderung steht hier",
        "Jede einzelne lässt sich zurücknehmen, auch die von letzter Woche.",
        "Nur diese eine — was du danach getippt hast, bleibt stehen.",
      ],
      ["Sicherheitskopie zum Mitnehmen", "„Backup exportieren“ packt alles in eine Datei — gut für einen USB-Stick.", undefined],
      [
        "Nichts geht verloren",
        "Alles bleibt auf diesem Computer. Gespeichert wird automatisch, gesichert täglich.",
        "Nach dem Löschen steht unten 15 Sekunden lang „Rückgängig“.",
      ],
    ]);
  });

  it("asks for files on the import's drop zone only in the steps that invite them", () => {
    const dropping = stepsOf(sample).filter((step) => step.dropZone !== undefined);
    expect(dropping.map(({ id, dropZone }) => [id, dropZone])).toEqual([["csv", '[data-tour="settings-csv"] [data-drop-zone]']]);
  });

  it("leaves out keys a step does not have", () => {
    const row = stepOf(steps, "row")!;
    expect("tip" in row).toBe(false);
    expect("emphasis" in row).toBe(false);
  });
});

describe("texts that follow the data", () => {
  it("begins with the import for a user without own records", () => {
    const first = stepsOf(emptyDatabase(), true)[0];
    expect(first).toEqual({
      id: "import-first",
      route: "/settings",
      target: '[data-tour="settings-csv"]',
      icon: FileText,
      emphasis: true,
      title: "Zuerst deine Liste",
      body: "Zieh deine Excel-Datei oder die Liste aus Outlook einfach hier hinein — auch mehrere. Spalten und Reiter erkennt die App selbst.",
      tip: "Doppelte Einträge sucht sie dabei gleich mit heraus.",
      placement: "left",
      dropZone: '[data-tour="settings-csv"] [data-drop-zone]',
    });
  });

  it("stresses the groups with the long text when there is no example group", () => {
    const groups = stepOf(stepsOf(database({ contacts: [anna] })), "groups")!;
    expect(groups.emphasis).toBe(true);
    expect(groups.body).toBe(
      "Familie, Verein, Kundschaft. Eine Person darf in mehreren Gruppen stehen und bleibt trotzdem eine Person: Änderungen gelten überall.",
    );
  });

  it("speaks of the group's people when it does not list the example contact", () => {
    const steps = stepsOf(database({ contacts: [anna, bert], groups: [group("g", "Chor", ["bert"])] }));
    expect(stepOf(steps, "one-place")).toMatchObject({
      route: "/groups/g",
      body: "Die Namen in „Chor“ sind keine Kopien, sondern dieselben Personen wie in der Kontaktliste.",
    });
  });

  it.each<[string, Partial<TourContext>, string]>([
    ["the tour added sample data", { demo: true, demoAdded: true }, "Erfundene Übungspersonen — am Ende sind sie wieder weg."],
    ["the database holds no sample data", { demo: false, demoAdded: false }, "Der Rundgang zeigt nur, wo was ist. Geändert wird nichts."],
    ["sample data were there before the tour", { demo: true, demoAdded: false }, "Der Rundgang zeigt nur, wo was ist. Geändert wird nichts."],
    ["sample data of unknown origin", { demo: true, demoAdded: undefined }, "Erfundene Übungspersonen — am Ende sind sie wieder weg."],
  ])("gives the contacts step its tip when %s", (_, flags, tip) => {
    const context: TourContext = { contact: null, group: null, hasGroupChips: false, demo: false, startWithImport: false, ...flags };
    expect(stepOf(buildTourSteps(context), "contacts")?.tip).toBe(tip);
  });

  it("names a contact without first name by its full name", () => {
    const lehmann = contact("l", { firstName: " ", lastName: "Lehmann" });
    const steps = stepsOf(database({ contacts: [lehmann], groups: [group("g", "Chor", ["l"])] }));
    expect(stepOf(steps, "search")?.tip).toBe("Zwei Buchstaben genügen: „Leh“ findet Lehmann.");
    expect(stepOf(steps, "profile")?.title).toBe("Alles über Lehmann auf einer Seite");
    expect(stepOf(steps, "one-place")?.body).toBe(
      "In „Chor“ steht Lehmann — keine Kopie, sondern dieselbe Person wie in der Kontaktliste.",
    );
  });

  it("gives no search tip for a contact without any name", () => {
    const steps = stepsOf(database({ contacts: [contact("n", { firstName: "", lastName: "" })] }));
    expect(stepOf(steps, "search")?.tip).toBeUndefined();
    expect(stepOf(steps, "row")?.body).toBe("Ein Klick auf die Zeile schlägt die Person auf — hier „Ohne Namen“.");
    expect(stepOf(steps, "profile")?.title).toBe("Alles über Ohne Namen auf einer Seite");
  });

  it("keeps odd ids from changing the route or breaking out of the selector", () => {
    const odd = contact('a/../"b', { firstName: "Anna", lastName: "Lehmann" });
    const steps = stepsOf(database({ contacts: [odd], groups: [group("x/y?z#", "Chor", [odd.id])] }));
    expect(stepOf(steps, "profile")?.route).toBe("/contacts/a%2F..%2F%22b");
    expect(stepOf(steps, "one-place")?.route).toBe("/groups/x%2Fy%3Fz%23");
    expect(stepOf(steps, "row")?.target).toBe('[data-tour="contacts-table"] [data-contact-id="a/../\\"b"]');
  });
});
