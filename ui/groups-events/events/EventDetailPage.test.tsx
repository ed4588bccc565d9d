// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import type { Database } from "../../model";
import { contact, database, event, group } from "../../model/testing/records";
import { flushSave, useDataStore } from "../../store";
import { resetDataStore } from "../../shell/testing/harness";
import { contactsCsv, todayLocalDate } from "../../import-export";
import { installExportHost, type ExportHost } from "../../import-export/export/testing/exportHost";
import { renderEventPages } from "./testing/renderEventPages";

let host: ExportHost;
beforeEach(() => {
  host = installExportHost();
});
afterEach(async () => {
  cleanup();
  await flushSave();
  host.undo();
  resetDataStore();
  vi.useRealTimers();
});

const anna = contact("anna", { firstName: "Anna", lastName: "Berg", email: "anna@example.de" });
const ben = contact("ben", { firstName: "Ben", lastName: "Kurz", company: "Kurz GmbH" });
const cem = contact("cem", { firstName: "Cem", lastName: "Adler", email: "cem@example.de" });
const dora = contact("dora", { firstName: "Dora", lastName: "Adler", archived: true });
const eva = contact("eva", { firstName: "Eva", lastName: "Zorn" });

/** Ben invited directly and since archived; Anna both directly and through
 * Verein; Cem through Verein and Chor; Dora an archived Verein member; Eva
 * in the Nachbarn, who are not invited. */
function addressBook(): Database {
  return database({
    contacts: [anna, { ...ben, archived: true }, cem, dora, eva],
    groups: [
      group("g1", "Nachbarn", ["eva"]),
      group("g2", "Verein", ["anna", "cem", "dora"], { color: "teal" }),
      group("g3", "Chor", ["cem"]),
    ],
    events: [
      event("e1", [{ contactId: "ben" }, { groupId: "g3" }, { contactId: "anna" }, { groupId: "g2" }], {
        name: "Grüße & Spaß",
        eventDate: "2025-07-05T10:00:00.000Z",
        location: "Stadtpark",
        description: "Erste Zeile\nZweite Zeile",
      }),
      event("e2", [], { name: "Leer", eventDate: "kein Datum" }),
    ],
  });
}

const attendees = (id = "e1") => useDataStore.getState().db.events.find((e) => e.id === id)?.attendees;

function guestRows() {
  const heading = screen.getByRole("heading", { name: /^Gästeliste/ });
  const section = heading.closest("section") as HTMLElement;
  return within(section)
    .queryAllByRole("listitem")
    .map((row) => {
      const link = within(row).getByRole("link");
      return {
        text: link.textContent,
        href: link.getAttribute("href"),
        removable: within(row).queryByRole("button", { name: / entfernen$/ }) !== null,
      };
    });
}

function groupChips() {
  const section = screen.getByRole("heading", { name: /^Gruppen/ }).closest("section") as HTMLElement;
  return within(section)
    .queryAllByRole("listitem")
    .map((chip) => chip.textContent);
}

describe("EventDetailPage", () => {
  it("shows the event, its groups and one guest list from direct and group invitations", () => {
    renderEventPages(addressBook(), "/events/e1");
    const title = screen.getByRole("heading", { level: 1 });
    expect(title.textContent).toBe("Grüße & Spaß");
    expect(title.nextElementSibling?.textContent).toBe("Samstag, 05. Juli 2025");
    expect(screen.getByText("5.7.2025")).toBeTruthy();
    expect(screen.getByText("Stadtpark")).toBeTruthy();
    expect(screen.getByText("3 eingeladen")).toBeTruthy();
    expect(screen.getByText(/^Erste Zeile/).textContent).toBe("Erste Zeile\nZweite Zeile");
    expect(screen.getByRole("link", { name: "Alle Events" }).getAttribute("href")).toBe("/events");

    // Groups in the order of the groups list, with their active members.
    expect(screen.getByRole("heading", { name: "Gruppen (2)" })).toBeTruthy();
    expect(groupChips()).toEqual(["Verein(2)", "Chor(1)"]);

    // Each person once, by last name joined to first name; Dora (archived,
    // only through a group) is left out; Ben (archived, direct) stays.
    expect(screen.getByRole("heading", { name: "Gästeliste (3)" })).toBeTruthy();
    expect(guestRows()).toEqual([
      { text: "CACem Adlerüber Gruppecem@example.de", href: "/contacts/cem", removable: false },
      { text: "ABAnna Berganna@example.de", href: "/contacts/anna", removable: true },
      { text: "BKBen KurzarchiviertKurz GmbH", href: "/contacts/ben", removable: true },
    ]);
  });

  it("withdraws a group and a direct invitation without a question", async () => {
    const { user } = renderEventPages(addressBook(), "/events/e1");
    await user.click(screen.getByRole("button", { name: "Gruppe Verein entfernen" }));
    expect(attendees()).toEqual([{ contactId: "ben" }, { groupId: "g3" }, { contactId: "anna" }]);
    // Anna stays as a direct guest; Cem still comes through the Chor.
    expect(guestRows().map((row) => row.href)).toEqual(["/contacts/cem", "/contacts/anna", "/contacts/ben"]);

    await user.click(screen.getByRole("button", { name: "Anna Berg entfernen" }));
    expect(attendees()).toEqual([{ contactId: "ben" }, { groupId: "g3" }]);
    expect(screen.getByRole("button", { name: "Ben Kurz entfernen" }).title).toBe("Einladung zurücknehmen");

    await user.click(screen.getByRole("button", { name: "Gruppe Chor entfernen" }));
    await user.click(screen.getByRole("button", { name: "Ben Kurz entfernen" }));
    expect(attendees()).toEqual([]);
    expect(screen.getByText("Keine Gruppen eingeladen.")).toBeTruthy();
    expect(screen.getByText("Noch niemand eingeladen")).toBeTruthy();
    expect(screen.getByText("Lade ganze Gruppen oder einzelne Kontakte ein.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Als CSV speichern" })).toBeNull();
    expect(useDataStore.getState().undo).toBeNull();
  });

  it("invites active contacts not yet invited directly, a group guest among them", async () => {
    const { user } = renderEventPages(addressBook(), "/events/e1");
    await user.click(screen.getByRole("button", { name: "Kontakt hinzufügen" }));
    const dialog = within(screen.getByRole("dialog", { name: "Kontakte einladen" }));
    // Neither the direct guests nor the archived Dora are offered.
    const offered = dialog.getAllByRole("checkbox").map((box) => box.closest("label")?.textContent);
    expect(offered).toEqual([expect.stringContaining("Cem Adler"), expect.stringContaining("Eva Zorn")]);
    await user.click(dialog.getByRole("checkbox", { name: /Eva Zorn/ }));
    await user.click(dialog.getByRole("checkbox", { name: /Cem Adler/ }));
    await user.click(dialog.getByRole("button", { name: "Einladen" }));

    expect(screen.queryByRole("dialog")).toBeNull();
    expect(attendees()).toEqual([
      { contactId: "ben" },
      { groupId: "g3" },
      { contactId: "anna" },
      { groupId: "g2" },
      { contactId: "eva" },
      { contactId: "cem" },
    ]);
    // Cem lost "über Gruppe" and can be removed now.
    expect(guestRows()[0]).toEqual({ text: "CACem Adlercem@example.de", href: "/contacts/cem", removable: true });
    expect(screen.getByText("4 eingeladen")).toBeTruthy();
  });

  it("invites groups not yet invited; their archived members stay away", async () => {
    const db = addressBook();
    db.contacts[4] = { ...eva, archived: false };
    db.groups[0] = group("g1", "Nachbarn", ["eva", "dora"]);
    const { user } = renderEventPages(db, "/events/e1");
    await user.click(screen.getByRole("button", { name: "Gruppe hinzufügen" }));
    const dialog = within(screen.getByRole("dialog", { name: "Gruppen einladen" }));
    expect(dialog.getAllByRole("checkbox").map((box) => box.textContent)).toEqual([expect.stringContaining("Nachbarn")]);
    expect(dialog.queryByLabelText("Neue Gruppe")).toBeNull();
    await user.click(dialog.getByRole("checkbox"));
    await user.click(dialog.getByRole("button", { name: "Hinzufügen" }));

    expect(attendees()?.at(-1)).toEqual({ groupId: "g1" });
    expect(groupChips()).toEqual(["Nachbarn(1)", "Verein(2)", "Chor(1)"]);
    expect(guestRows().map((row) => row.href)).toEqual(["/contacts/cem", "/contacts/anna", "/contacts/ben", "/contacts/eva"]);
  });

  it("exports the guest list as shown, the archived direct guest included", async () => {
    host.dialogAnswers.push("/home/anna/gaeste.csv");
    renderEventPages(addressBook(), "/events/e1");
    fireEvent.click(screen.getByRole("button", { name: "Als CSV speichern" }));
    await waitFor(() => expect(host.written.size).toBe(1));
    expect(host.dialogs[0]).toMatchObject({ options: { defaultPath: `teilnehmer-gruesse-spass-${todayLocalDate()}.csv` } });
    const shown = [cem, anna, { ...ben, archived: true }];
    expect(host.written.get("/home/anna/gaeste.csv")).toBe(contactsCsv(shown));
  });

  it("names the export after the event, with a fallback for a name of punctuation only", async () => {
    host.dialogAnswers.push("/tmp/x.csv");
    const db = addressBook();
    db.events[0] = { ...db.events[0], name: "?!" };
    renderEventPages(db, "/events/e1");
    fireEvent.click(screen.getByRole("button", { name: "Als CSV speichern" }));
    await waitFor(() => expect(host.dialogs).toHaveLength(1));
    expect(host.dialogs[0]).toMatchObject({ options: { defaultPath: `teilnehmer-event-${todayLocalDate()}.csv` } });
  });

  it("edits the event; an unreadable stored date starts at today and the form checks its fields", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2025-03-30T09:00:00+02:00"));
    const { user } = renderEventPages(addressBook(), "/events/e2");
    expect(screen.getByRole("heading", { level: 1 }).nextElementSibling?.textContent).toBe("");
    await user.click(screen.getByRole("button", { name: "Bearbeiten" }));
    const dialog = within(screen.getByRole("dialog", { name: "Event bearbeiten" }));
    const name = dialog.getByLabelText("Name") as HTMLInputElement;
    const date = dialog.getByLabelText("Datum") as HTMLInputElement;
    expect(name.value).toBe("Leer");
    expect(date.value).toBe("2025-03-30");

    await user.clear(name);
    await user.click(dialog.getByRole("button", { name: "Speichern" }));
    expect(dialog.getByText("Name ist erforderlich.")).toBeTruthy();
    expect(dialog.queryByText("Datum ist erforderlich.")).toBeNull();

    await user.type(name, " Frühling ");
    await user.type(dialog.getByLabelText("Beschreibung"), "  Mit Kuchen  ");
    await user.click(dialog.getByRole("button", { name: "Speichern" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    // The clocks went forward that night: local noon is 10:00Z.
    expect(useDataStore.getState().db.events[1]).toMatchObject({
      name: "Frühling",
      description: "Mit Kuchen",
      eventDate: "2025-03-30T10:00:00.000Z",
    });
    expect(useDataStore.getState().db.events[1]).not.toHaveProperty("location");
    expect(screen.getByRole("heading", { level: 1 }).nextElementSibling?.textContent).toBe("Sonntag, 30. März 2025");
  });

  it("keeps the form open on a date that names no day", async () => {
    const { user } = renderEventPages(addressBook(), "/events/e1");
    await user.click(screen.getByRole("button", { name: "Bearbeiten" }));
    const dialog = within(screen.getByRole("dialog", { name: "Event bearbeiten" }));
    const date = dialog.getByLabelText("Datum") as HTMLInputElement;
    expect(date.value).toBe("2025-07-05");
    // A date field shown as plain text can hand over any text.
    date.type = "text";
    fireEvent.change(date, { target: { value: "2025-02-30" } });
    await user.click(dialog.getByRole("button", { name: "Speichern" }));
    expect(dialog.getByText("Datum ist ungültig.")).toBeTruthy();
    expect(useDataStore.getState().db.events[0].eventDate).toBe("2025-07-05T10:00:00.000Z");
  });

  it("deletes after the question, returns to the list, and can be undone", async () => {
    const { user, probe } = renderEventPages(addressBook(), "/events/e1");
    await user.click(screen.getByRole("button", { name: "Löschen" }));
    const dialog = within(screen.getByRole("alertdialog", { name: "Event wirklich löschen?" }));
    expect(dialog.getByText("Das Event wird entfernt, Kontakte und Gruppen bleiben.")).toBeTruthy();
    await user.click(dialog.getByRole("button", { name: "Abbrechen" }));
    expect(attendees()).toHaveLength(4);

    await user.click(screen.getByRole("button", { name: "Löschen" }));
    await user.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: "Löschen" }));
    expect(probe.path()).toBe("/events");
    expect(useDataStore.getState().db.events.map((e) => e.id)).toEqual(["e2"]);
    expect(useDataStore.getState().db.contacts).toHaveLength(5);
    expect(useDataStore.getState().db.groups).toHaveLength(3);

    const toast = within((await screen.findByText("Event „Grüße & Spaß“ gelöscht")).closest('[role="status"]') as HTMLElement);
    await user.click(toast.getByRole("button", { name: "Rückgängig" }));
    expect(useDataStore.getState().db.events.map((e) => e.id)).toEqual(["e1", "e2"]);
    expect(screen.getByRole("link", { name: /Grüße & Spaß/ })).toBeTruthy();
  });

  it("names an unknown event and leads back to the list", async () => {
    const { user, probe } = renderEventPages(addressBook(), "/events/nope");
    expect(screen.getByText("Event nicht gefunden.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Löschen" })).toBeNull();
    await user.click(screen.getByRole("link", { name: "Zurück" }));
    expect(probe.path()).toBe("/events");
  });

  it("follows an archived direct guest and a group member archived later", () => {
    renderEventPages(addressBook(), "/events/e1");
    act(() => useDataStore.getState().toggleArchiveContact("cem"));
    expect(guestRows().map((row) => row.href)).toEqual(["/contacts/anna", "/contacts/ben"]);
    expect(groupChips()).toEqual(["Verein(1)", "Chor(0)"]);
  });

  it("renders only the rows near the viewport of a long guest list", () => {
    const many = Array.from({ length: 2000 }, (_, i) => contact(`c${i}`, { firstName: "Gast", lastName: String(i).padStart(4, "0") }));
    const db = database({
      contacts: many,
      groups: [group("big", "Alle", many.map((c) => c.id))],
      events: [event("e1", [{ groupId: "big" }], { name: "Groß" })],
    });
    renderEventPages(db, "/events/e1");
    expect(screen.getByRole("heading", { name: "Gästeliste (2000)" })).toBeTruthy();
    const rows = guestRows();
    expect(rows.length).toBeGreaterThan(0);
    expect(rows.length).toBeLessThan(100);
    expect(rows[0].href).toBe("/contacts/c0");
  });
});
