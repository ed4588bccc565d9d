// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Database } from "../model";
import { contact, database, event, group } from "../model/testing/records";
import { useDataStore } from "../store";
import { renderApp } from "../app/testing/renderApp";
import { memoryFsForFile, resetDataStore } from "../shell/testing/harness";
import { slowMachineWait } from "../testing/slowMachine";
import { defaultContactsView, savedContactsView } from "./contactsView";

const convert = vi.hoisted(() => vi.fn<(file: Blob) => Promise<string>>());
vi.mock("../shell/photo", () => ({ imageFileToJpegDataUrl: convert }));

const mem = memoryFsForFile();
afterEach(() => {
  cleanup();
  resetDataStore();
  savedContactsView.current = null;
});

const anna = contact("anna", {
  firstName: "Anna",
  lastName: "Berg",
  email: "anna+test@example.de",
  phone: "030 1",
  company: "Bäckerei",
  city: "Köln",
  country: "Deutschland",
  notes: "Zeile eins\n\n  eingerückt",
  birthday: "1990-02-30",
  avatarFile: "anna-1.jpg",
});

function addressBook(): Database {
  return database({
    contacts: [anna, contact("ben", { firstName: "Ben", lastName: "Kurz", archived: true })],
    groups: [group("g1", "Verein", ["anna", "ben"], { color: "teal" }), group("g2", "Chor", ["ben"])],
    events: [
      event("e1", [{ contactId: "anna" }], { name: "Sommerfest", eventDate: "2025-07-05T10:00:00.000Z" }),
      event("e2", [{ groupId: "g2" }, { contactId: "ben" }], { name: "Konzert", eventDate: "2026-03-05T11:00:00.000Z" }),
      event("e3", [{ groupId: "g1" }], { name: "Versammlung", eventDate: "2024-01-10T11:00:00.000Z" }),
    ],
  });
}

function open(id: string, entries: string[] = [`/contacts/${id}`]) {
  useDataStore.setState({ db: addressBook() });
  const probe = renderApp({ entries });
  return { probe, user: userEvent.setup() };
}

const row = (label: string) => screen.getByText(label, { selector: "div" }).nextElementSibling?.textContent;
const state = () => useDataStore.getState();

describe("ContactDetailPage", () => {
  it("shows the card, the ways to reach, the address and the notes", () => {
    open("anna");
    const card = within(document.querySelector('[data-tour="contact-card"]') as HTMLElement);
    expect(card.getByRole("heading", { level: 1 }).textContent).toBe("Anna Berg");
    expect(card.getByText("Bäckerei")).toBeTruthy();
    expect(card.queryByText("archiviert")).toBeNull();
    expect(row("E-Mail")).toBe("anna+test@example.de");
    expect(row("Mobil")).toBe("—");
    // A stored birthday that names no real day stays as stored, without an age.
    expect(row("Geburtstag")).toBe("1990-02-30");
    const address = screen.getByText("Anschrift").nextElementSibling as HTMLElement;
    expect(Array.from(address.children).map((line) => line.textContent)).toEqual(["Köln", "Deutschland"]);
    expect(screen.getByText(/^Zeile eins/).textContent).toBe("Zeile eins\n\n  eingerückt");
  });

  it("lists the groups and the events, direct and through a group, latest first", () => {
    open("ben");
    expect(screen.getByText("archiviert")).toBeTruthy();
    expect(screen.getByText("Im Archiv: taucht in diesen Gruppen nicht auf. Beim Zurückholen wieder dabei.")).toBeTruthy();
    const links = screen.getAllByRole("link").map((link) => [link.textContent, link.getAttribute("href")]);
    expect(links).toEqual(
      expect.arrayContaining([
        ["Verein", "/groups/g1"],
        ["Chor", "/groups/g2"],
      ]),
    );
    const events = screen.getAllByRole("link", { name: /Konzert|Versammlung|Sommerfest/ }).map((link) => link.textContent);
    expect(events).toEqual(["Konzert5.3.2026", "Versammlung10.1.2024"]);
  });

  it("lists an event whose stored date cannot be read, without a date", () => {
    useDataStore.setState({
      db: database({ contacts: [anna], events: [event("e1", [{ contactId: "anna" }], { name: "Sommerfest", eventDate: "kaputt" })] }),
    });
    renderApp({ entries: ["/contacts/anna"] });
    expect(screen.getByRole("link", { name: "Sommerfest" }).getAttribute("href")).toBe("/events/e1");
  });

  it("opens the mail program with the address as stored", async () => {
    const opened: unknown[] = [];
    mem.otherCommands.set("plugin:opener|open_url", (args) => {
      opened.push(args.url);
      return null;
    });
    const { user } = open("anna");
    await user.click(screen.getByRole("button", { name: "anna+test@example.de" }));
    await vi.waitFor(() => expect(opened).toEqual(["mailto:anna+test@example.de"]), slowMachineWait);
  });

  it("edits fields and groups without touching the photo", async () => {
    const setContactAvatar = vi.fn(async () => {});
    const { user } = open("anna");
    useDataStore.setState({ setContactAvatar });
    await user.click(screen.getByRole("button", { name: "Bearbeiten" }));
    const dialog = within(screen.getByRole("dialog", { name: "Kontakt bearbeiten" }));
    await user.clear(dialog.getByLabelText("Firma"));
    await user.click(dialog.getByRole("button", { name: "„Verein“ entfernen" }));
    await user.click(dialog.getByRole("button", { name: "Speichern" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    const stored = state().db.contacts[0];
    expect(stored.company).toBeUndefined();
    expect(stored.birthday).toBe("1990-02-30");
    expect(stored.avatarFile).toBe("anna-1.jpg");
    expect(setContactAvatar).not.toHaveBeenCalled();
    expect(screen.getByText(/^Noch in keiner Gruppe\./)).toBeTruthy();
  });

  it.each([
    {
      change: "removing",
      photo: null,
      act: (user: ReturnType<typeof userEvent.setup>) => user.click(screen.getByRole("button", { name: "Bild entfernen" })),
    },
    {
      change: "choosing",
      photo: "data:image/jpeg;base64,NEU",
      act: async (user: ReturnType<typeof userEvent.setup>) => {
        await user.upload(screen.getByTestId("photo-input"), new File(["x"], "b.png", { type: "image/png" }));
        await vi.waitFor(
          () => expect(document.querySelector('img[src="data:image/jpeg;base64,NEU"]')).not.toBeNull(),
          slowMachineWait,
        );
      },
    },
  ])("$change a photo hands it over without waiting for it", async ({ photo, act }) => {
    convert.mockResolvedValue("data:image/jpeg;base64,NEU");
    const setContactAvatar = vi.fn(() => new Promise<void>(() => {}));
    const { user } = open("anna");
    useDataStore.setState({ setContactAvatar });
    await user.click(screen.getByRole("button", { name: "Bearbeiten" }));
    await act(user);
    await user.click(screen.getByRole("button", { name: "Speichern" }));
    expect(setContactAvatar).toHaveBeenCalledWith("anna", photo);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("toggles the archive and says so each time", async () => {
    const { user } = open("anna");
    const announced = () => screen.getByTestId("announcer").textContent;
    await user.click(screen.getByRole("button", { name: "Archivieren" }));
    expect(state().db.contacts[0].archived).toBe(true);
    await waitFor(() => expect(announced()).toBe("„Anna Berg“ archiviert"));
    await user.click(screen.getByRole("button", { name: "Wiederherstellen" }));
    expect(state().db.contacts[0].archived).toBe(false);
    await waitFor(() => expect(announced()).toBe("„Anna Berg“ aus dem Archiv geholt"));
  });

  it.each([
    ["Gruppen ändern", "Gruppen"],
    ["Bearbeiten", "Vorname"],
  ])("%s opens the form on its %s field", async (opener, field) => {
    const { user } = open("anna");
    await user.click(screen.getByRole("button", { name: opener }));
    const dialog = within(screen.getByRole("dialog", { name: "Kontakt bearbeiten" }));
    expect(document.activeElement).toBe(dialog.getByLabelText(field));
  });

  it("opened from the list, puts the focus on its heading", async () => {
    useDataStore.setState({ db: addressBook() });
    renderApp({ entries: ["/contacts"] });
    const link = screen.getByRole("link", { name: /Anna Berg/ });
    link.focus();
    fireEvent.click(link);
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole("heading", { level: 1, name: "Anna Berg" })));
  });

  it("deletes after confirmation and opens the list with its defaults; undo brings it back", async () => {
    savedContactsView.current = { ...defaultContactsView(), search: "anna" };
    const { probe, user } = open("anna", ["/contacts", "/contacts/anna"]);
    await user.click(screen.getByRole("button", { name: "Löschen" }));
    expect(screen.getByRole("alertdialog", { name: "Kontakt wirklich löschen?" })).toBeTruthy();
    await user.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: "Löschen" }));
    expect(probe.path()).toBe("/contacts");
    // The opener went with its page: the list's page has the focus.
    await waitFor(() => expect(document.activeElement?.closest("main")).not.toBeNull());
    expect((screen.getByRole("searchbox") as HTMLInputElement).value).toBe("");
    expect(state().db.contacts.map((c) => c.id)).toEqual(["ben"]);
    expect(state().db.groups[0].contactIds).toEqual(["ben"]);
    await user.click(await screen.findByRole("button", { name: "Rückgängig" }));
    expect(state().db.contacts.map((c) => c.id)).toEqual(["anna", "ben"]);
  });

  it("an unknown id shows only the way back", async () => {
    savedContactsView.current = { ...defaultContactsView(), search: "kurz" };
    const { probe, user } = open("niemand", ["/groups", "/contacts/niemand"]);
    expect(screen.getByText("Kontakt nicht gefunden.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Bearbeiten" })).toBeNull();
    await user.click(screen.getByRole("link", { name: "Zurück" }));
    expect(probe.path()).toBe("/contacts");
    expect((screen.getByRole("searchbox") as HTMLInputElement).value).toBe("kurz");
  });
});
