// @vitest-environment jsdom
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { historyWriteChain, useHistoryStore } from "../../history";
import { installInlineWorker } from "../../import-export/background/testing/inlineWorker";
import type { ImportConflict } from "../../import-export/planner";
import { importFile, unreadableFile, workbookBytes } from "../../import-export/import/testing/fixtures";
import type { Database } from "../../model";
import { contact, database } from "../../model/testing/records";
import { addDemoData } from "../../onboarding";
import { memoryFsForFile, resetDataStore } from "../../shell/testing/harness";
import { UndoToast } from "../../shell/UndoToast";
import { useDataStore } from "../../store";
import { SettingsDialogs } from "./SettingsDialogs";
import { initialSettingsDialogs, useSettingsDialogs } from "./settingsDialogsStore";
import { SettingsPage } from "./SettingsPage";

const tour = vi.hoisted(() => ({ phase: "idle", starts: 0 }));

vi.mock("./tourLink", () => ({
  startTourFromSettings: () => {
    tour.starts++;
  },
  tourRunsNow: () => tour.phase === "tour",
  useTourActive: () => tour.phase !== "idle",
}));

// The queue stands in as a plain dialog that shows its case count and the
// two ways it can end.
vi.mock("../../import-export/review", () => ({
  ImportConflictQueue: (props: {
    queue?: ImportConflict[] | null;
    paused: boolean;
    onFinished: () => void;
    onAborted: (remaining: number) => void;
  }) => {
    if (props.queue == null || props.queue.length === 0 || props.paused) return null;
    return (
      <div role="dialog" aria-label="Konflikte">
        <p>{props.queue.length} Fälle</p>
        <button type="button" onClick={props.onFinished}>
          alles entschieden
        </button>
        <button type="button" onClick={() => props.onAborted(props.queue?.length ?? 0)}>
          aufgeben
        </button>
      </div>
    );
  },
}));

const mem = memoryFsForFile();

let uninstallWorker: () => void;
beforeAll(() => {
  uninstallWorker = installInlineWorker();
});
afterAll(() => uninstallWorker());
const initialHistory = useHistoryStore.getState();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-12-15T10:00:00"));
  mem.files.clear();
  mem.dirs.clear();
  mem.dirs.add("");
  mem.otherCommands.set("plugin:app|version", () => "1.41.0");
  tour.phase = "idle";
  tour.starts = 0;
});

afterEach(async () => {
  cleanup();
  useSettingsDialogs.setState(initialSettingsDialogs);
  resetDataStore();
  await historyWriteChain;
  useHistoryStore.setState(initialHistory, true);
  mem.otherCommands.clear();
  vi.useRealTimers();
});

function openPage(db: Database = database()) {
  useDataStore.setState({ db, loaded: true, loading: false, error: null });
  useHistoryStore.setState({ ready: true });
  const { container } = render(
    <>
      <SettingsPage />
      <SettingsDialogs />
      <UndoToast />
    </>,
  );
  const fileInput = container.querySelector("[data-tour='settings-csv'] input[type=file]") as HTMLInputElement;
  return { user: userEvent.setup(), fileInput };
}

const button = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;
const dropZone = () => screen.getByRole("button", { name: /hierher ziehen|Jetzt loslassen/ }) as HTMLButtonElement;
const drop = (files: File[]) => fireEvent.drop(dropZone(), { dataTransfer: { files, types: ["Files"] } });
const dialogNamed = (name: string) => screen.getByRole("dialog", { name });
const reportTexts = () => Array.from(dialogNamed(currentTitle()).querySelectorAll("p, li")).map((node) => node.textContent);
const currentTitle = () => screen.getAllByRole("dialog")[0].querySelector("h2")?.textContent ?? "";
const contacts = () => useDataStore.getState().db.contacts;
const labels = () => useHistoryStore.getState().entries.map((entry) => entry.label);

const csv = (name: string, text: string) => importFile(name, text, "text/csv") as File;
const pdf = (name: string) => importFile(name, "%PDF-1.4", "application/pdf") as File;
const xlsx = (name: string, sheets: Parameters<typeof workbookBytes>[0]) => importFile(name, workbookBytes(sheets)) as File;

const twoPeople = "Vorname;Nachname;E-Mail\nAnna;Berg;anna@example.org\nBen;Kurz;ben@example.org\n";

describe("SettingsPage", () => {
  it("lays out the cards with the tour anchors, the counts and the version", async () => {
    const { fileInput } = openPage(database({ contacts: [contact("a"), contact("b", { archived: true })] }));
    expect(screen.getByRole("heading", { level: 1, name: "Einstellungen" })).toBeTruthy();
    expect(screen.getByText("Import, Export und Datenverwaltung")).toBeTruthy();
    const headings = screen.getAllByRole("heading", { level: 2 }).map((heading) => heading.textContent);
    expect(headings).toEqual(["Erste Schritte", "Liste importieren", "Komplettes Backup", "Tägliche Sicherungen", "Statistik", "Gefahrenzone"]);
    expect(screen.getByRole("heading", { name: "Liste importieren" }).closest("[data-tour='settings-csv']")).not.toBeNull();
    expect(fileInput.multiple).toBe(true);
    expect(fileInput.accept).toBe(
      ".csv,text/csv,.xlsx,.xls,application/vnd.openxmlformats-officedocument.spreadsheetml.sheet,application/vnd.ms-excel",
    );
    const figures = Array.from(document.querySelectorAll("dl > div")).map((figure) => figure.textContent);
    expect(figures).toEqual(["Kontakte2", "Gruppen0", "Events0"]);
    expect(await screen.findByText("Pellavo – Version 1.41.0")).toBeTruthy();
  });

  it("has no footer line when the shell does not tell the version", async () => {
    mem.otherCommands.delete("plugin:app|version");
    openPage();
    await act(async () => {});
    await act(async () => {});
    expect(screen.queryByText(/Version/)).toBeNull();
  });

  describe("importing a CSV file", () => {
    it("adds the contacts, reports what it read and can be undone", async () => {
      const { user, fileInput } = openPage(database({ contacts: [contact("old", { firstName: "Olga", lastName: "Alt" })] }));
      await user.upload(fileInput, csv("kontakte.csv", twoPeople));

      await waitFor(() => expect(currentTitle()).toBe("Import abgeschlossen"));
      expect(reportTexts()).toEqual([
        "2 Kontakte neu angelegt.",
        "2 Kontakte gelesen (2 Zeilen).",
        "Zuordnung: E-Mail ← „E-Mail“, Vorname ← „Vorname“, Nachname ← „Nachname“",
      ]);
      expect(fileInput.value).toBe("");
      expect(contacts().map((c) => c.firstName)).toEqual(["Olga", "Anna", "Ben"]);
      expect(labels()).toEqual(["2 Kontakte importiert"]);
      await user.click(button("OK"));
      expect(screen.queryByRole("dialog")).toBeNull();

      await user.click(await screen.findByRole("button", { name: "Rückgängig" }));
      expect(contacts().map((c) => c.firstName)).toEqual(["Olga"]);
    });

    it("lists the reading problems of an unreadable file and imports the others", async () => {
      openPage();
      drop([csv("gut.csv", twoPeople), unreadableFile("kaputt.csv", "Datei weg") as File]);
      await waitFor(() => expect(currentTitle()).toBe("Import abgeschlossen"));
      const notes = within(dialogNamed("Import abgeschlossen"));
      expect(notes.getByText("Hinweise beim Lesen der Datei:")).toBeTruthy();
      expect(notes.getByRole("listitem").textContent).toBe("„kaputt.csv“ konnte nicht gelesen werden: Datei weg");
      expect(contacts()).toHaveLength(2);
    });

    it("refuses a file above the size bound by its size, without reading it, and imports the others", async () => {
      const read = vi.fn(() => Promise.resolve(new ArrayBuffer(0)));
      const huge = { name: "riesig.csv", type: "text/csv", size: 200 * 1024 * 1024, arrayBuffer: read };
      openPage();
      drop([huge as unknown as File, csv("gut.csv", twoPeople)]);
      await waitFor(() => expect(currentTitle()).toBe("Import abgeschlossen"));
      expect(within(dialogNamed("Import abgeschlossen")).getByRole("listitem").textContent).toBe(
        "„riesig.csv“ konnte nicht gelesen werden: Die Datei ist mit 200 MB zu groß — eine Kontaktliste kann bis zu 100 MB groß sein. Ist es die richtige Datei?",
      );
      expect(read).not.toHaveBeenCalled();
      expect(contacts()).toHaveLength(2);
    });

    it("is busy while it reads, and plans against the data as they are when reading ends", async () => {
      let release: (buffer: ArrayBuffer) => void = () => {};
      const slow = { name: "langsam.csv", type: "text/csv", size: 100, arrayBuffer: () => new Promise<ArrayBuffer>((resolve) => (release = resolve)) };
      openPage();
      drop([slow as unknown as File]);
      await waitFor(() => expect(dropZone().disabled).toBe(true));
      expect(button("Datei auswählen").disabled).toBe(true);
      expect(screen.getByRole("status").textContent).toBe("Liste wird gelesen …");

      const anna = contact("anna", { firstName: "Anna", lastName: "Berg" });
      act(() => useDataStore.setState({ db: database({ contacts: [anna] }) }));
      await act(async () => release(new TextEncoder().encode(twoPeople).buffer as ArrayBuffer));
      await waitFor(() => expect(dropZone().disabled).toBe(false));
      expect(reportTexts().slice(0, 2)).toEqual(["1 Kontakt neu angelegt.", "1 bestehender Kontakt um fehlende Angaben ergänzt."]);
      expect(contacts().map((c) => [c.firstName, c.email])).toEqual([
        ["Anna", "anna@example.org"],
        ["Ben", "ben@example.org"],
      ]);
    });

    it("reports a failed commit and changes nothing", async () => {
      openPage();
      useDataStore.setState({
        commitPreparedImport: () => {
          throw new Error("Speicher voll");
        },
      });
      drop([csv("kontakte.csv", twoPeople)]);
      await waitFor(() => expect(currentTitle()).toBe("Import fehlgeschlagen"));
      expect(reportTexts()).toEqual(["Speicher voll"]);
      expect(contacts()).toEqual([]);
      expect(dropZone().disabled).toBe(false);
    });
  });

  describe("files that are no list", () => {
    it.each([
      [
        "one file",
        [pdf("rechnung.pdf")],
        "„rechnung.pdf“ ist weder eine Excel- noch eine CSV-Datei. Hierher gehören Dateien, die auf „.xlsx“ oder „.csv“ enden — so speichern Excel, Outlook und das Adressbuch ihre Listen.",
      ],
      [
        "several files",
        [pdf("a.pdf"), pdf("b.pdf")],
        "Keine der Dateien endet auf „.xlsx“ oder „.csv“ — genau so speichern Excel, Outlook und das Adressbuch ihre Listen.",
      ],
    ])("reports %s that are no contact list", async (_, files, line) => {
      openPage();
      drop(files);
      await waitFor(() => expect(currentTitle()).toBe("Das war keine Kontaktliste"));
      expect(reportTexts()).toEqual([line]);
      expect(labels()).toEqual([]);
    });

    it("leaves a PDF out without a word when a CSV file comes with it", async () => {
      openPage();
      drop([pdf("rechnung.pdf"), csv("kontakte.csv", twoPeople)]);
      await waitFor(() => expect(currentTitle()).toBe("Import abgeschlossen"));
      expect(reportTexts().join(" ")).not.toContain("rechnung.pdf");
      expect(contacts()).toHaveLength(2);
    });
  });

  describe("workbooks", () => {
    const threeSheets = () =>
      xlsx("adressen.xlsx", [
        ["Familie", [["Vorname", "Nachname"], ["Anna", "Berg"], ["Ben", "Kurz"]]],
        ["Notizen", [["Thema", "Stand"], ["Umzug", "offen"]]],
        ["Verein", [["Name"], ["Cara Lenz"]]],
      ]);

    it("asks for the sheets with names preselected and imports the chosen ones into their groups", async () => {
      const { user } = openPage();
      drop([threeSheets()]);
      const sheetsDialog = within(await screen.findByRole("dialog", { name: "Welche Reiter sollen mit?" }));
      expect(sheetsDialog.getByText("2 von 3 ausgewählt")).toBeTruthy();
      expect(sheetsDialog.getByText("2 Namen in 2 Zeilen")).toBeTruthy();
      expect(sheetsDialog.getByText("1 Zeile, aber kein Name gefunden — daraus wird kein Kontakt.")).toBeTruthy();
      expect(sheetsDialog.getByText("z. B. Anna Berg, Ben Kurz")).toBeTruthy();
      expect(sheetsDialog.getByText("Kommt in die Gruppe „Familie“")).toBeTruthy();
      expect(sheetsDialog.queryByText(/^aus „/)).toBeNull();
      expect(button("2 Reiter importieren").disabled).toBe(false);
      expect(dropZone().disabled).toBe(false);

      await user.click(sheetsDialog.getByRole("checkbox", { name: /^Verein/ }));
      expect(sheetsDialog.getByText("1 von 3 ausgewählt")).toBeTruthy();
      await user.click(sheetsDialog.getByRole("checkbox", { name: /^Familie/ }));
      expect(button("0 Reiter importieren").disabled).toBe(true);
      await user.click(button("Alle auswählen"));
      expect(sheetsDialog.getByText("3 von 3 ausgewählt")).toBeTruthy();
      await user.click(button("Alle abwählen"));
      expect(sheetsDialog.getByText("0 von 3 ausgewählt")).toBeTruthy();
      await user.click(sheetsDialog.getByRole("checkbox", { name: /^Familie/ }));
      await user.click(button("1 Reiter importieren"));

      await waitFor(() => expect(currentTitle()).toBe("Import abgeschlossen"));
      expect(reportTexts()).toContain("2 Reiter waren nicht ausgewählt — daraus wurde nichts übernommen.");
      expect(contacts().map((c) => c.firstName)).toEqual(["Anna", "Ben"]);
      expect(useDataStore.getState().db.groups.map((g) => [g.name, g.contactIds.length])).toEqual([["Familie", 2]]);
    });

    it("reports a cancelled selection of workbooks alone, and imports nothing", async () => {
      const { user } = openPage();
      drop([threeSheets()]);
      await screen.findByRole("dialog", { name: "Welche Reiter sollen mit?" });
      await user.click(button("Abbrechen"));
      expect(currentTitle()).toBe("Import abgebrochen");
      expect(reportTexts()).toEqual(["Es wurde nichts importiert — deine Liste ist unverändert."]);
      expect(contacts()).toEqual([]);
    });

    it("still imports a CSV file of the same batch when the selection is cancelled with Escape", async () => {
      const { user } = openPage();
      drop([threeSheets(), csv("liste.csv", twoPeople)]);
      const sheetsDialog = within(await screen.findByRole("dialog", { name: "Welche Reiter sollen mit?" }));
      expect(sheetsDialog.getByText("aus „adressen.xlsx“")).toBeTruthy();
      await user.keyboard("{Escape}");
      await waitFor(() => expect(currentTitle()).toBe("Import abgeschlossen"));
      expect(reportTexts()).toContain("„adressen.xlsx“ — Kein Reiter ausgewählt — aus dieser Datei wurde nichts übernommen.");
      expect(contacts().map((c) => c.firstName)).toEqual(["Anna", "Ben"]);
    });

    it("imports every sheet of several one-sheet workbooks without asking", async () => {
      openPage();
      drop([
        xlsx("a.xlsx", [["Kunden", [["Vorname"], ["Dora"]]]]),
        xlsx("b.xlsx", [["Tabelle1", [["Thema"], ["nichts"]]]]),
      ]);
      await waitFor(() => expect(currentTitle()).toBe("Import abgeschlossen"));
      expect(screen.queryByRole("dialog", { name: "Welche Reiter sollen mit?" })).toBeNull();
      expect(reportTexts()[1]).toBe("1 Kontakt aus 2 Dateien gelesen:");
      expect(reportTexts().join(" ")).toContain("„b.xlsx“ — 1 Zeile gelesen, aber kein einziger Name");
      expect(contacts().map((c) => c.firstName)).toEqual(["Dora"]);
    });
  });

  describe("conflicts", () => {
    const stored = database({
      contacts: ["Anna", "Ben", "Cara"].map((name, index) =>
        contact(name.toLowerCase(), { firstName: name, lastName: "Berg", email: `${name.toLowerCase()}@example.org`, phone: `0${index}1` }),
      ),
    });
    const clashing = csv(
      "neu.csv",
      "Vorname;Nachname;E-Mail;Telefon\nAnna;Berg;anna@example.org;0999\nBen;Berg;ben@example.org;0998\nCara;Berg;cara@example.org;0997\nDora;Neu;;\n",
    );

    it("opens the queue once the import report is closed, and reports its end", async () => {
      const { user } = openPage(stored);
      drop([clashing]);
      await waitFor(() => expect(currentTitle()).toBe("Import abgeschlossen"));
      expect(reportTexts()[0]).toBe("1 Kontakt neu angelegt.");
      expect(screen.queryByRole("dialog", { name: "Konflikte" })).toBeNull();
      expect(screen.queryByRole("button", { name: /Doppelte jetzt klären/ })).toBeNull();

      await user.click(button("OK"));
      expect(screen.getByText("3 Fälle")).toBeTruthy();
      await user.click(button("alles entschieden"));
      expect(currentTitle()).toBe("Alles geklärt");
      expect(reportTexts()).toEqual(["Alle Unterschiede sind entschieden — es steht niemand mehr ungeklärt doppelt in der Liste."]);
      await user.click(button("OK"));
      expect(screen.queryByRole("dialog")).toBeNull();
    });

    it.each([
      [3, "3 Personen wurden nicht importiert — ihre Angaben aus der Datei sind verworfen. Beim nächsten Import derselben Datei fragt die App wieder."],
      [1, "1 Person wurde nicht importiert — ihre Angaben aus der Datei sind verworfen. Beim nächsten Import derselben Datei fragt die App wieder."],
    ])("reports the persons left (%i) when the queue is given up", async (count, line) => {
      const { user } = openPage(database({ contacts: stored.contacts.slice(0, count) }));
      drop([clashing]);
      await waitFor(() => expect(currentTitle()).toBe("Import abgeschlossen"));
      await user.click(button("OK"));
      await user.click(button("aufgeben"));
      expect(currentTitle()).toBe("Import beendet");
      expect(reportTexts()).toEqual([line]);
    });

    it("holds the queue back during the tour until the report's action and then OK", async () => {
      tour.phase = "tour";
      const { user } = openPage(stored);
      drop([clashing]);
      await waitFor(() => expect(currentTitle()).toBe("Import abgeschlossen"));
      await user.click(button("Doppelte jetzt klären (3)"));
      expect(currentTitle()).toBe("Import abgeschlossen");
      expect(screen.queryByText("3 Fälle")).toBeNull();
      await user.click(button("OK"));
      expect(screen.getByText("3 Fälle")).toBeTruthy();
    });

    it("keeps the queue hidden after OK alone while the tour holds it, and a later import outside the tour shows its own", async () => {
      tour.phase = "tour";
      const { user } = openPage(stored);
      drop([clashing]);
      await waitFor(() => expect(currentTitle()).toBe("Import abgeschlossen"));
      await user.click(button("OK"));
      expect(screen.queryByRole("dialog")).toBeNull();

      tour.phase = "idle";
      useDataStore.setState({ db: database({ contacts: stored.contacts.slice(0, 1) }) });
      drop([clashing]);
      await waitFor(() => expect(currentTitle()).toBe("Import abgeschlossen"));
      expect(screen.queryByRole("button", { name: /Doppelte jetzt klären/ })).toBeNull();
      await user.click(button("OK"));
      expect(screen.getByText("1 Fälle")).toBeTruthy();
    });
  });

  describe("deleting all data", () => {
    it("asks first, then leaves an empty database that can be brought back, the daily backups untouched", async () => {
      mem.addDir("backups");
      mem.writeText("backups/auto-2026-12-14.json", JSON.stringify(database()));
      const before = database({ contacts: [contact("anna", { firstName: "Anna" })] });
      const { user } = openPage(before);

      await user.click(button("Alle Daten löschen"));
      const question = within(screen.getByRole("alertdialog", { name: "Wirklich alles löschen?" }));
      expect(question.getByText("Alle Kontakte, Gruppen und Events werden gelöscht. Die täglichen Sicherungen bleiben erhalten.")).toBeTruthy();
      await user.click(question.getByRole("button", { name: "Abbrechen" }));
      expect(screen.queryByRole("dialog")).toBeNull();
      expect(contacts()).toHaveLength(1);

      await user.click(button("Alle Daten löschen"));
      await user.click(button("Alles löschen"));
      expect(screen.queryByRole("dialog")).toBeNull();
      expect(useDataStore.getState().db).toEqual({ version: 3, contacts: [], groups: [], events: [], distinctPersons: [] });
      expect(labels()).toEqual(["Alle Daten gelöscht"]);
      expect(mem.list("backups")).toEqual(["auto-2026-12-14.json"]);

      await user.click(await screen.findByRole("button", { name: "Rückgängig" }));
      expect(contacts().map((c) => c.firstName)).toEqual(["Anna"]);
    });
  });

  describe("first steps", () => {
    it("loads the sample data without an undo offer and deletes them again with one", async () => {
      const own = contact("own", { firstName: "Olga" });
      const { user } = openPage(database({ contacts: [own] }));

      await user.click(button("Beispieldaten laden"));
      expect(currentTitle()).toBe("Beispieldaten geladen");
      expect(reportTexts()).toEqual([
        "Zwölf Personen mit Gruppen und Events sind da — alle in der Gruppe „Beispiel“. Löschen kannst du sie hier jederzeit.",
      ]);
      expect(labels()).toEqual(["Daten ersetzt"]);
      expect(useDataStore.getState().undo).toBeNull();
      await user.click(button("OK"));

      const withDemo = addDemoData(database());
      await user.click(button("Beispieldaten löschen"));
      expect(currentTitle()).toBe("Beispieldaten gelöscht");
      expect(reportTexts()).toEqual([
        `${withDemo.contacts.length} Beispiel-Kontakte, ${withDemo.groups.length} Gruppen und ${withDemo.events.length} Events entfernt. Eigene Daten bleiben.`,
      ]);
      expect(contacts()).toEqual([own]);
      expect(labels()).toEqual(["Beispieldaten gelöscht", "Daten ersetzt"]);
      expect(useDataStore.getState().undo?.label).toBe("Beispieldaten gelöscht");
      await user.click(button("OK"));
      expect(button("Beispieldaten laden")).toBeTruthy();
    });

    it("starts the tour", async () => {
      const { user } = openPage();
      await user.click(button("Rundgang starten"));
      expect(tour.starts).toBe(1);
    });
  });
});
