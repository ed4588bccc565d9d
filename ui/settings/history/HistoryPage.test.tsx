// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Route, Routes } from "react-router-dom";
import { historyWriteChain, parseHistory, useHistoryStore, type HistoryEntry } from "../../history";
import { repairDatabase, type Contact, type Database } from "../../model";
import { contact, database, event, group } from "../../model/testing/records";
import { useDataStore } from "../../store";
import { AppLayout } from "../../shell/AppLayout";
import { renderApp } from "../../app/testing/renderApp";
import { memoryFsForFile, renderInRouter, resetDataStore } from "../../shell/testing/harness";
import { HistoryPage } from "./HistoryPage";

const mem = memoryFsForFile();
const initialHistory = useHistoryStore.getState();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  at("2026-12-15T10:00:00");
  useHistoryStore.setState({ ready: true });
});

afterEach(async () => {
  cleanup();
  resetDataStore();
  await historyWriteChain;
  useHistoryStore.setState(initialHistory, true);
  vi.useRealTimers();
});

/** Sets the clock to a local time. */
function at(localTime: string): void {
  vi.setSystemTime(new Date(localTime));
}

const anna = contact("anna", { firstName: "Anna", lastName: "Berg", email: "anna@example.de" });

/** Records the change as the data store would, with the clock as it is. */
function record(label: string, before: Database, after: Database): HistoryEntry {
  act(() => useHistoryStore.getState().record(label, before, after));
  return useHistoryStore.getState().entries[0];
}

function openPage(db: Database, history: Partial<ReturnType<typeof useHistoryStore.getState>> = {}) {
  useDataStore.setState({ db, loaded: true, loading: false, error: null });
  useHistoryStore.setState(history);
  renderInRouter(
    <Routes>
      <Route element={<AppLayout />}>
        <Route path="history" element={<HistoryPage />} />
      </Route>
    </Routes>,
    { entries: ["/history"] },
  );
  return userEvent.setup();
}

const dayTitles = () => screen.getAllByRole("heading", { level: 2 }).map((heading) => heading.textContent);
const rowOf = (label: string) => screen.getByText(label, { selector: "p" }).closest("li") as HTMLElement;
const footerLine = () => screen.queryByText(/ von 20\.0 MB\.$/)?.textContent ?? null;
const dialog = () => screen.getByRole("alertdialog");
const labels = () => useHistoryStore.getState().entries.map((entry) => entry.label);

function renamed(people: readonly Contact[], suffix: string): Contact[] {
  return people.map((person) => ({ ...person, lastName: `${person.lastName}${suffix}`, updatedAt: new Date().toISOString() }));
}

describe("HistoryPage", () => {
  it("lists the entries newest first by local day, with time, label and summary", async () => {
    const db0 = database();
    const db1 = database({ contacts: [anna] });
    const db2 = database({ contacts: [{ ...anna, email: "berg@example.de", phone: "030 1" }] });
    at("2026-12-14T23:59:00");
    record("„Anna Berg“ angelegt", db0, db1);
    at("2026-12-15T00:01:00");
    record("„Anna Berg“ bearbeitet", db1, db2);
    at("2026-12-15T10:00:00");
    const user = openPage(db2);

    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Verlauf");
    expect(screen.getByText("Jede Änderung — und der Weg zurück")).toBeTruthy();
    expect(dayTitles()).toEqual(["Heute — Dienstag, 15. Dezember 2026", "Gestern — Montag, 14. Dezember 2026"]);
    const edited = rowOf("„Anna Berg“ bearbeitet");
    const time = edited.querySelector("time") as HTMLTimeElement;
    expect(time.textContent).toBe("00:01");
    expect(time.dateTime).toBe(new Date("2026-12-15T00:01:00").toISOString());
    const { bytes } = useHistoryStore.getState();
    expect(bytes).toBeGreaterThan(0);
    expect(footerLine()).toBe(`2 Änderungen, ${bytes} Byte von 20.0 MB.`);

    const toggle = within(edited).getByRole("button", { name: "1 Kontakt geändert" });
    expect(toggle.getAttribute("aria-expanded")).toBe("false");
    expect(within(edited).queryByRole("listitem")).toBeNull();
    await user.click(toggle);
    expect(toggle.getAttribute("aria-expanded")).toBe("true");
    expect(within(edited).getByRole("listitem").textContent).toBe("Anna Berg geändert — E-Mail, Telefon");

    // A new entry on top leaves the open one open.
    record("„Anna Berg“ archiviert", db2, database({ contacts: [{ ...db2.contacts[0], archived: true }] }));
    expect(within(rowOf("„Anna Berg“ bearbeitet")).getByRole("listitem")).toBeTruthy();
    expect(within(rowOf("„Anna Berg“ archiviert")).queryByRole("listitem")).toBeNull();
    expect(footerLine()).toMatch(/^3 Änderungen, /);
  });

  it("shows the empty state and no footer when the history is empty", () => {
    openPage(database());
    expect(screen.getByText("Noch keine Änderungen")).toBeTruthy();
    expect(screen.getByText("Sobald du etwas anlegst oder bearbeitest, steht es hier — mit einem Knopf zum Zurücknehmen.")).toBeTruthy();
    expect(footerLine()).toBeNull();
    expect(screen.queryByRole("button", { name: "Verlauf löschen" })).toBeNull();
  });

  it("shows the reading note before the log is read, and entries recorded meanwhile with the footer", () => {
    openPage(database({ contacts: [anna] }), { ready: false });
    expect(screen.getByText("Verlauf wird gelesen…")).toBeTruthy();
    expect(screen.queryByText("Noch keine Änderungen")).toBeNull();
    expect(footerLine()).toBeNull();

    record("„Anna Berg“ angelegt", database(), database({ contacts: [anna] }));
    expect(screen.getByText("Verlauf wird gelesen…")).toBeTruthy();
    expect(rowOf("„Anna Berg“ angelegt")).toBeTruthy();
    // Early entries count towards the size only once the read has merged them.
    expect(footerLine()).toBe("1 Änderung, 0 Byte von 20.0 MB.");
  });

  it("shows the write failure in an alert region that is there before it, until dismissed, and the unreadable lines in a status region", async () => {
    const user = openPage(database(), { error: "Datei gesperrt" });
    // The last alert region: the layout's save error comes first.
    const alert = screen.getAllByRole("alert").at(-1)!;
    expect(alert.textContent).toBe("");
    await waitFor(() =>
      expect(alert.textContent).toBe(
        "Der Verlauf konnte nicht mitgeschrieben werden (Datei gesperrt). Deine Kontakte sind gespeichert — es fehlen nur Einträge in dieser Liste.",
      ),
    );
    // The unreadable lines are known once the log has been read, after the
    // page came: into a region that was there, empty, before them.
    const statusRegions = screen.getAllByRole("status");
    const textsBefore = statusRegions.map((region) => region.textContent);
    act(() => useHistoryStore.setState({ skipped: 3 }));
    const note = screen.getByText("3 Zeilen im Verlauf waren nicht lesbar. Deine Kontakte sind davon nicht betroffen.");
    const noteRegion = note.closest('[role="status"]') as HTMLElement;
    expect(textsBefore[statusRegions.indexOf(noteRegion)]).toBe("");
    expect(noteRegion.getAttribute("aria-live")).toBe("polite");

    await user.click(screen.getByRole("button", { name: "Hinweis schließen" }));
    expect(alert.textContent).toBe("");
    expect(useHistoryStore.getState().error).toBeNull();
    expect(useHistoryStore.getState().skipped).toBe(3);
  });

  it("takes an entry back, warns about newer edits, records the revert and offers its undo", async () => {
    const names = ["Abel", "Brandt", "Cordes", "Dietz", "Ebert", "Fuchs", "Graf"];
    const people = names.map((lastName, i) => contact(`p${i}`, { firstName: "Eva", lastName }));
    const db0 = database({ contacts: people });
    at("2026-12-15T09:05:00");
    const db1 = database({ contacts: renamed(people, "-Neu") });
    record("7 Kontakte umbenannt", db0, db1);
    at("2026-12-15T09:30:00");
    const db2 = database({ contacts: renamed(db1.contacts, "-Später") });
    record("7 Kontakte nochmals umbenannt", db1, db2);
    at("2026-12-15T10:00:00");
    const user = openPage(db2);

    await user.click(within(rowOf("7 Kontakte umbenannt")).getByRole("button", { name: "Rückgängig" }));
    const question = within(dialog());
    expect(question.getByRole("heading").textContent).toBe("Diese Änderung zurücknehmen?");
    // Asked as the other destructive questions are: read out with its text,
    // the safe answer first.
    expect(document.getElementById(dialog().getAttribute("aria-describedby")!)?.textContent).toContain("Die betroffenen Einträge gehen");
    expect(document.activeElement).toBe(question.getByRole("button", { name: "Abbrechen" }));
    expect(question.getByText("7 Kontakte umbenannt").tagName).toBe("STRONG");
    expect(dialog().textContent).toContain("7 Kontakte umbenannt — 7 Kontakte geändert.");
    expect(question.getByText(/^Die betroffenen Einträge/).textContent).toBe(
      "Die betroffenen Einträge gehen auf ihren Stand von 09:05 Uhr zurück. Alles andere bleibt.",
    );
    // The names as the entry itself gives them.
    expect(question.getByText("Achtung")).toBeTruthy();
    expect(question.getByText(/^Hier geht auch/).textContent).toBe(
      "Hier geht auch eine neuere Bearbeitung verloren: Eva Abel-Neu, Eva Brandt-Neu, Eva Cordes-Neu, Eva Dietz-Neu, Eva Ebert-Neu und 2 weitere.",
    );
    expect(question.getByText("Auch das Zurücknehmen steht danach im Verlauf.")).toBeTruthy();

    await user.click(question.getByRole("button", { name: "Zurücknehmen" }));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(useDataStore.getState().db.contacts).toEqual(people);
    expect(labels()[0]).toBe("Zurückgenommen: 7 Kontakte umbenannt");
    expect(dayTitles()).toHaveLength(1);
    expect(screen.getAllByText(/umbenannt$/, { selector: "li p" }).map((label) => label.textContent)).toEqual([
      "Zurückgenommen: 7 Kontakte umbenannt",
      "7 Kontakte nochmals umbenannt",
      "7 Kontakte umbenannt",
    ]);

    // The question's opener, rendered anew in the grown list, has the focus back.
    await waitFor(() => expect(document.activeElement).toBe(within(rowOf("7 Kontakte umbenannt")).getByRole("button", { name: "Rückgängig" })));

    const toast = within(
      (await screen.findByText("Zurückgenommen: 7 Kontakte umbenannt", { selector: '[role="status"] span' })).closest('[role="status"]') as HTMLElement,
    );
    expect(toast.getByText("Zurückgenommen: 7 Kontakte umbenannt")).toBeTruthy();
    await user.click(toast.getByRole("button", { name: "Rückgängig" }));
    expect(useDataStore.getState().db.contacts).toEqual(db2.contacts);
  });

  it("keeps the preview while the question is open and reverts on the data of the moment", async () => {
    const edited = { ...anna, email: "neu@example.de" };
    record("„Anna Berg“ bearbeitet", database({ contacts: [anna] }), database({ contacts: [edited] }));
    const user = openPage(database({ contacts: [edited] }));

    await user.click(screen.getByRole("button", { name: "Rückgängig" }));
    expect(within(dialog()).queryByText("Achtung")).toBeNull();

    const ben = contact("ben", { firstName: "Ben" });
    act(() => useDataStore.setState({ db: database({ contacts: [{ ...edited, phone: "030 9" }, ben] }) }));
    expect(within(dialog()).queryByText("Achtung")).toBeNull();

    await user.click(within(dialog()).getByRole("button", { name: "Zurücknehmen" }));
    expect(useDataStore.getState().db.contacts).toEqual([anna, ben]);
  });

  it.each([
    ["Abbrechen", async (user: ReturnType<typeof userEvent.setup>) => user.click(within(dialog()).getByRole("button", { name: "Abbrechen" }))],
    ["Escape", async (user: ReturnType<typeof userEvent.setup>) => user.keyboard("{Escape}")],
    ["the backdrop", async (user: ReturnType<typeof userEvent.setup>) => user.click(dialog().previousElementSibling as HTMLElement)],
  ])("closes the revert question on %s without a change", async (_way, close) => {
    const db1 = database({ contacts: [anna] });
    record("„Anna Berg“ angelegt", database(), db1);
    const user = openPage(db1);
    await user.click(screen.getByRole("button", { name: "Rückgängig" }));
    await close(user);
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(useDataStore.getState().db).toBe(db1);
    expect(labels()).toEqual(["„Anna Berg“ angelegt"]);
  });

  it("cannot take back an entry kept only as counts, and says why", async () => {
    const shrunk: HistoryEntry = {
      id: "big",
      at: new Date("2026-12-15T08:00:00").toISOString(),
      label: "Import",
      changes: [],
      summary: { contacts: 3, groups: 1, events: 0 },
    };
    const user = openPage(database(), { entries: [shrunk], bytes: 120 });
    const row = within(rowOf("Import"));
    const button = row.getByRole("button", { name: "Rückgängig" }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    expect(button.title).toBe("Diese Änderung war zu groß, um sie einzeln zurückzunehmen");

    await user.click(row.getByRole("button", { name: "3 Kontakte · 1 Gruppe betroffen" }));
    expect(row.getByText(/^Zu groß zum Aufbewahren/)).toBeTruthy();
  });

  it("offers an entry that still holds its changes to be taken back", () => {
    record("„Anna Berg“ angelegt", database(), database({ contacts: [anna] }));
    openPage(database({ contacts: [anna] }));
    const button = screen.getByRole("button", { name: "Rückgängig" }) as HTMLButtonElement;
    expect(button.disabled).toBe(false);
    expect(button.title).toBe("Diese Änderung zurücknehmen");
  });

  it("clears the history only after its question, and keeps the data", async () => {
    const db1 = database({ contacts: [anna] });
    record("„Anna Berg“ angelegt", database(), db1);
    const user = openPage(db1);
    await act(() => historyWriteChain);
    expect(mem.readText("history.jsonl")).toBeDefined();

    await user.click(screen.getByRole("button", { name: "Verlauf löschen" }));
    const question = within(screen.getByRole("alertdialog"));
    expect(question.getByRole("heading").textContent).toBe("Verlauf löschen?");
    expect(
      question.getByText(
        "Kontakte, Gruppen und Events bleiben — nur zurücknehmen lässt sich danach nichts mehr. Die täglichen Sicherungen bleiben ebenfalls.",
      ),
    ).toBeTruthy();
    await user.click(question.getByRole("button", { name: "Abbrechen" }));
    expect(labels()).toEqual(["„Anna Berg“ angelegt"]);

    await user.click(screen.getByRole("button", { name: "Verlauf löschen" }));
    await user.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: "Verlauf löschen" }));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(screen.getByText("Noch keine Änderungen")).toBeTruthy();
    expect(footerLine()).toBeNull();
    expect(useDataStore.getState().db).toBe(db1);
    await act(() => historyWriteChain);
    expect(mem.readText("history.jsonl")).toBeUndefined();
  });

  describe("taking back a line of the log that holds no proper record", () => {
    const stamp = "2026-12-15T08:00:00.000Z";
    const chor = group("g1", "Chor", ["anna"]);
    const fest = event("e1", [{ contactId: "anna" }, { groupId: "g1" }], { name: "Fest" });
    const now = database({ contacts: [anna], groups: [chor], events: [fest] });
    const pages = ["/contacts", "/contacts/anna", "/groups", "/groups/g1", "/events", "/events/e1", "/history", "/settings"];
    /** The entry as the log gives it back: one change, read from its line. */
    const logged = (kind: string, id: string, before: unknown, after: unknown): HistoryEntry =>
      parseHistory(JSON.stringify({ id: "alt", at: stamp, label: "Alt", changes: [{ kind, id, before, after }] }) + "\n").entries[0];

    it.each([
      ["a contact without id", logged("contact", "anna", { firstName: "Anna", lastName: "Alt", archived: false }, anna), null],
      ['a contact {"id":"bad"}', logged("contact", "anna", { id: "bad" }, anna), "Nichts zurückgenommen: Der frühere Stand dieser Änderung ist im Verlauf nicht lesbar."],
      ["a group without a members list", logged("group", "g1", { id: "g1", name: "Chor alt", color: "blue" }, chor), null],
      ["an event without guests", logged("event", "e1", { id: "e1", name: "Fest alt", eventDate: stamp }, fest), null],
    ])("takes back %s into data a load reads back unchanged, and every page renders", async (_case, entry, notice) => {
      useDataStore.setState({ db: now });
      useHistoryStore.setState({ entries: [entry] });
      const probe = renderApp({ entries: ["/history"] });
      const user = userEvent.setup();

      await user.click(screen.getByRole("button", { name: "Rückgängig" }));
      const unreadable = within(dialog()).queryByText(/früherer Stand im Verlauf ist nicht lesbar/);
      expect(unreadable?.textContent ?? null).toBe(notice === null ? null : "1 Eintrag bleibt, wie er ist: Sein früherer Stand im Verlauf ist nicht lesbar.");
      await user.click(within(dialog()).getByRole("button", { name: "Zurücknehmen" }));

      const { db } = useDataStore.getState();
      if (notice === null) {
        expect(labels()[0]).toBe("Zurückgenommen: Alt");
        expect(db).not.toEqual(now);
      } else {
        expect(screen.getByText(notice)).toBeTruthy();
        expect(db).toBe(now);
        expect(labels()).toEqual(["Alt"]);
      }
      const again = repairDatabase(JSON.parse(JSON.stringify(db)));
      expect(again.report).toEqual({ repaired: 0, dropped: 0, unreadableBirthdays: 0, tagsConverted: 0 });
      expect(again.db).toEqual(db);
      for (const page of pages) {
        probe.go(page);
        expect(probe.path()).toBe(page);
        expect(screen.getAllByRole("heading", { level: 1 }).length).toBeGreaterThan(0);
      }
    });

    it("says so, in a polite live region, when the entry's records stand as it left them already", async () => {
      const edited = { ...anna, email: "neu@example.de" };
      record("„Anna Berg“ bearbeitet", database({ contacts: [anna] }), database({ contacts: [edited] }));
      const user = openPage(database({ contacts: [edited] }));
      await user.click(screen.getByRole("button", { name: "Rückgängig" }));
      act(() => useDataStore.setState({ db: database({ contacts: [anna] }) }));
      await user.click(within(dialog()).getByRole("button", { name: "Zurücknehmen" }));

      const said = screen.getByText("Nichts zurückgenommen: Die Einträge stehen schon auf ihrem früheren Stand.");
      expect(said.closest('[role="status"]')?.getAttribute("aria-live")).toBe("polite");
      expect(labels()).toEqual(["„Anna Berg“ bearbeitet"]);
    });
  });
});
