// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Contact, Database, Group } from "../model";
import { contact, database, group } from "../model/testing/records";
import { useDataStore } from "../store";
import { useUiStore } from "../shell";
import { renderApp } from "../app/testing/renderApp";
import { memoryFsForFile, resetDataStore, type Probe } from "../shell/testing/harness";
import { defaultContactsView, savedContactsView, type ContactsViewState } from "./contactsView";

const convert = vi.hoisted(() => vi.fn<(file: Blob) => Promise<string>>());
vi.mock("../shell/photo", () => ({ imageFileToJpegDataUrl: convert }));

const mem = memoryFsForFile();
beforeEach(() => {
  savedContactsView.current = null;
  convert.mockReset();
});
afterEach(() => {
  cleanup();
  resetDataStore();
  useUiStore.setState({ searchWanted: false, primary: null });
});

function show(db: Database, entries = ["/contacts"]): { probe: Probe; user: ReturnType<typeof userEvent.setup> } {
  useDataStore.setState({ db });
  const probe = renderApp({ entries });
  return { probe, user: userEvent.setup() };
}

const state = () => useDataStore.getState();
const subtitle = () => screen.getByRole("heading", { level: 1 }).nextElementSibling?.textContent;
const rowIds = () => Array.from(document.querySelectorAll("tr[data-contact-id]")).map((row) => row.getAttribute("data-contact-id"));
/** The rows the table shows, rendered or not: it renders those in and near the view. */
const shownRows = () => Number(document.querySelector("table")?.getAttribute("aria-rowcount")) - 1;
const button = (name: string | RegExp) => screen.getByRole("button", { name }) as HTMLButtonElement;
const searchBox = () => screen.getByPlaceholderText("Suchen nach Name, E-Mail, Telefon, Firma, Gruppe…") as HTMLInputElement;
const rowBox = (first: string, last = "") =>
  screen.getByRole("checkbox", { name: `${[first, last].filter((part) => part !== "").join(" ")} auswählen` });
const headerBox = () => screen.getByRole("checkbox", { name: "Alle sichtbaren Kontakte auswählen" }) as HTMLInputElement;

function many(count: number, fields: (i: number) => Partial<Contact> = () => ({})): Contact[] {
  return Array.from({ length: count }, (_, i) => contact(`c${String(i).padStart(3, "0")}`, { firstName: `P${String(i).padStart(3, "0")}`, ...fields(i) }));
}

describe("empty states", () => {
  it("an empty database: the first-contact offer and no group row", async () => {
    const { user } = show(database());
    expect(subtitle()).toBe("0 von 0 Kontakten");
    expect(screen.getByText("Noch keine Kontakte")).toBeTruthy();
    expect(document.querySelector('[data-tour="group-filter"]')).toBeNull();
    await user.click(button("Ersten Kontakt anlegen"));
    expect(screen.getByRole("dialog", { name: "Neuer Kontakt" })).toBeTruthy();
  });

  it("every contact archived with the toggle off: nothing matches, no button", () => {
    show(database({ contacts: [contact("a", { archived: true })] }));
    expect(subtitle()).toBe("0 von 1 Kontakten");
    expect(screen.getByText("Keine Kontakte passend zum Filter")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Ersten Kontakt anlegen" })).toBeNull();
  });
});

describe("search and filter", () => {
  const db = () =>
    database({
      contacts: [
        contact("anna", { firstName: "Anna", lastName: "Berg" }),
        contact("ben", { firstName: "Ben", lastName: "Kurz", archived: true }),
        contact("cem", { firstName: "Cem", lastName: "Yilmaz" }),
        contact("dora", { firstName: "Dora", lastName: "Adler" }),
      ],
      groups: [group("g1", "Chor", ["anna", "ben", "cem"]), group("g2", "Verein", ["anna", "ben", "dora"])],
    });

  it("blanks only keep every contact but count as a search", async () => {
    const { user } = show(db());
    expect(document.querySelector('[data-tour="search"] kbd')).not.toBeNull();
    await user.type(searchBox(), "   ");
    expect(rowIds()).toEqual(["dora", "anna", "cem"]);
    expect(button("Filter zurücksetzen")).toBeTruthy();
    expect(document.querySelector('[data-tour="search"] kbd')).toBeNull();
    await user.type(searchBox(), "{Escape}");
    expect(searchBox().value).toBe("");
    expect(screen.queryByRole("button", { name: "Filter zurücksetzen" })).toBeNull();
  });

  it("finds by group name and drops chips that fall to 0 unless active", async () => {
    const { user } = show(db());
    await user.click(screen.getByRole("button", { name: /^Verein/ }));
    await user.type(searchBox(), "chor");
    expect(rowIds()).toEqual(["anna"]);
    const chipRow = within(document.querySelector('[data-tour="group-filter"]') as HTMLElement);
    expect(chipRow.getByRole("button", { name: /^Chor/ }).textContent).toBe("Chor2");
    await user.clear(searchBox());
    await user.type(searchBox(), "dora");
    expect(chipRow.queryByRole("button", { name: /^Chor/ })).toBeNull();
    expect(chipRow.getByRole("button", { name: /^Verein/ }).getAttribute("aria-pressed")).toBe("true");
  });

  it("two active groups list only active members of both, and say so", async () => {
    const { user } = show(db());
    await user.click(screen.getByRole("button", { name: /^Chor/ }));
    await user.click(screen.getByRole("button", { name: /^Verein/ }));
    expect(rowIds()).toEqual(["anna"]);
    expect(screen.getByText("— es werden nur Kontakte gezeigt, die in allen 2 Gruppen stehen")).toBeTruthy();
    await user.click(button("Archivierte"));
    expect(rowIds()).toEqual(["anna"]);
    expect(screen.getByText("— Archivierte sind nicht dabei")).toBeTruthy();
    await user.click(button("Filter zurücksetzen"));
    expect(rowIds()).toEqual(["dora", "anna", "cem"]);
    expect(button("Archivierte").getAttribute("aria-pressed")).toBe("false");
  });

  it("a remembered view that names a deleted group counts only the groups that exist", () => {
    savedContactsView.current = { ...defaultContactsView(), activeGroups: new Set(["gone", "g1"]), showArchived: true };
    show(db(), ["/contacts"]); // the first location after start restores
    expect(rowIds()).toEqual(["anna", "cem"]);
    expect(screen.queryByText(/in allen/)).toBeNull();
    expect(screen.getByText("— Archivierte sind nicht dabei")).toBeTruthy();
  });

  it("a remembered view whose only group has gone filters nothing", () => {
    savedContactsView.current = { ...defaultContactsView(), activeGroups: new Set(["gone"]) };
    show(db());
    expect(rowIds()).toEqual(["dora", "anna", "cem"]);
    expect(screen.queryByText(/Archivierte sind nicht dabei|in allen/)).toBeNull();
    expect(screen.queryByRole("button", { name: "Filter zurücksetzen" })).toBeNull();
  });

  it("with 21 chips shows 20 and the active 21st", async () => {
    const contacts = many(21);
    const groups: Group[] = contacts.map((_, i) => group(`g${i}`, `G${String(i).padStart(2, "0")}`, contacts.slice(0, 21 - i).map((x) => x.id)));
    savedContactsView.current = { ...defaultContactsView(), activeGroups: new Set(["g20"]) };
    const { user } = show(database({ contacts, groups }));
    const chipRow = within(document.querySelector('[data-tour="group-filter"]') as HTMLElement);
    expect(chipRow.getAllByRole("button", { pressed: false })).toHaveLength(20);
    expect(chipRow.getByRole("button", { pressed: true }).textContent).toBe("G201");
    await user.click(chipRow.getByRole("button", { name: "alle 21 anzeigen" }));
    expect(chipRow.getByRole("button", { name: "weniger anzeigen" })).toBeTruthy();
  });
});

// 450 rows in jsdom take a few seconds on a busy machine.
const manyRows = { timeout: 30_000 };

describe("sorting and paging", () => {
  it("pages by 200, shows all, and goes back to 200 on a change of sort, keeping the selection", manyRows, async () => {
    const { user } = show(database({ contacts: many(450) }));
    expect(shownRows()).toBe(200);
    expect(screen.getByText("200 von 450 angezeigt")).toBeTruthy();
    await user.click(button("Weitere 200 anzeigen"));
    expect(shownRows()).toBe(400);
    expect(button("Weitere 50 anzeigen")).toBeTruthy();
    await user.click(button("Alle anzeigen"));
    expect(shownRows()).toBe(450);
    expect(screen.queryByText(/angezeigt/)).toBeNull();
    // Ticked at the top, then sorted to the end, beyond the 200 shown.
    fireEvent.click(rowBox("P000"));
    await user.click(button("Name"));
    expect(button("Name").closest("th")!.getAttribute("aria-sort")).toBe("descending");
    expect(shownRows()).toBe(200);
    expect(rowIds()[0]).toBe("c449");
    expect(screen.getByText("1 ausgewählt")).toBeTruthy();
  });

  it("a click on another column sorts it ascending", async () => {
    const { user } = show(
      database({
        contacts: [contact("a", { email: "z@x.de" }), contact("b"), contact("c", { email: "a@x.de" })],
      }),
    );
    await user.click(button("Name"));
    await user.click(button("E-Mail"));
    expect(button("E-Mail").closest("th")!.getAttribute("aria-sort")).toBe("ascending");
    expect(button("Name").closest("th")!.getAttribute("aria-sort")).toBe("none");
    expect(rowIds()).toEqual(["c", "a", "b"]);
    await user.click(button("E-Mail"));
    expect(rowIds()).toEqual(["a", "c", "b"]);
  });
});

describe("selection and bulk actions", () => {
  it("the header box selects the shown rows only, and unselects them", manyRows, async () => {
    const { user } = show(database({ contacts: many(450) }));
    await user.click(headerBox());
    expect(screen.getByText("200 ausgewählt")).toBeTruthy();
    expect(headerBox().checked).toBe(true);
    await user.click(headerBox());
    expect(screen.queryByText(/^\d+ ausgewählt$/)).toBeNull();
  });

  it("a search that hides a selected contact takes it out of the selection for good", async () => {
    const { user } = show(database({ contacts: many(3) }));
    for (const name of ["P000", "P001", "P002"]) fireEvent.click(rowBox(name));
    await user.type(searchBox(), "P00");
    expect(screen.getByText("3 ausgewählt")).toBeTruthy();
    await user.clear(searchBox());
    await user.type(searchBox(), "P001");
    expect(screen.getByText("1 ausgewählt")).toBeTruthy();
    await user.clear(searchBox());
    expect(screen.getByText("1 ausgewählt")).toBeTruthy();
  });

  it("archives a mixed selection, restores an archived one", async () => {
    const { user } = show(database({ contacts: [contact("a", { firstName: "A" }), contact("b", { firstName: "B", archived: true })] }));
    await user.click(button("Archivierte"));
    fireEvent.click(rowBox("A"));
    fireEvent.click(rowBox("B"));
    await user.click(button("Archivieren"));
    expect(state().db.contacts.map((c) => c.archived)).toEqual([true, true]);
    expect(screen.queryByText(/^\d+ ausgewählt$/)).toBeNull();
    // The bar went with the focus on its button: the table's first row takes it.
    await waitFor(() => expect(document.activeElement).toBe(rowBox("A")));
    fireEvent.click(rowBox("A"));
    await user.click(button("Wiederherstellen"));
    expect(state().db.contacts.map((c) => c.archived)).toEqual([false, true]);
  });

  it("adds to the chosen groups by id, of two of one name only the ticked one, and to a new one", async () => {
    const db = database({ contacts: many(2), groups: [group("g1", "Verein"), group("g2", "Verein"), group("g3", "Chor")] });
    const { user } = show(db);
    fireEvent.click(rowBox("P001"));
    fireEvent.click(rowBox("P000"));
    await user.click(button("Zu Gruppe"));
    const dialog = within(screen.getByRole("dialog", { name: "2 Kontakte zu Gruppen hinzufügen" }));
    await user.click(dialog.getAllByRole("checkbox", { name: /Verein/ })[1]);
    await user.click(dialog.getByRole("checkbox", { name: /Chor/ }));
    await user.type(dialog.getByLabelText("Neue Gruppe"), "Neu");
    await user.click(dialog.getByRole("button", { name: "Hinzufügen" }));
    expect(state().db.groups.map((g) => [g.id === "g1" || g.id === "g2" || g.id === "g3" ? g.id : "new", g.name, g.contactIds])).toEqual([
      ["g1", "Verein", []],
      ["g2", "Verein", ["c001", "c000"]],
      ["g3", "Chor", ["c001", "c000"]],
      ["new", "Neu", ["c001", "c000"]],
    ]);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.queryByText(/^\d+ ausgewählt$/)).toBeNull();
  });

  it("offers removal only from groups that list a selected contact", async () => {
    const db = database({
      contacts: many(3),
      groups: [group("g1", "Chor", ["c000"]), group("g2", "Verein", ["c002"]), group("g3", "Lesekreis", ["c001", "c000"])],
    });
    const { user } = show(db);
    fireEvent.click(rowBox("P002"));
    expect(button("Aus Gruppe").disabled).toBe(false);
    fireEvent.click(rowBox("P001"));
    await user.click(button("Aus Gruppe"));
    const dialog = within(screen.getByRole("dialog", { name: "2 Kontakte aus Gruppen entfernen" }));
    expect(dialog.getAllByRole("checkbox").map((row) => row.textContent)).toEqual(["Lesekreis2 Kontakte", "Verein1 Kontakt"]);
    await user.click(dialog.getByRole("checkbox", { name: /Lesekreis/ }));
    await user.click(dialog.getByRole("button", { name: "Entfernen" }));
    expect(state().db.groups.map((g) => g.contactIds)).toEqual([["c000"], ["c002"], ["c000"]]);
  });

  it("disables removal when no selected contact is in a group", async () => {
    show(database({ contacts: many(2), groups: [group("g1", "Chor", ["c001"])] }));
    fireEvent.click(rowBox("P000"));
    expect(button("Aus Gruppe").disabled).toBe(true);
    expect(button("Aus Gruppe").title).toBe("Keiner der ausgewählten Kontakte ist in einer Gruppe");
  });

  it("deletes after confirmation, and the cancelled confirmation keeps the selection", async () => {
    const { user } = show(database({ contacts: many(4) }));
    for (const name of ["P000", "P002", "P003"]) fireEvent.click(rowBox(name));
    await user.click(button("Löschen"));
    expect(screen.getByRole("alertdialog", { name: "3 Kontakte löschen?" })).toBeTruthy();
    await user.click(button("Abbrechen"));
    expect(screen.getByText("3 ausgewählt")).toBeTruthy();
    await user.click(button("Löschen"));
    await user.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: "Löschen" }));
    expect(rowIds()).toEqual(["c001"]);
    // Its opener, the bulk bar, went with the selection: the focus is on the list, not the page.
    await waitFor(() => expect(document.activeElement).toBe(rowBox("P001")));
    expect(state().undo?.label).toBe("3 Kontakte gelöscht");
  });
});

describe("new contact", () => {
  async function fillAndPick(user: ReturnType<typeof userEvent.setup>) {
    await user.click(button(/^Neuer Kontakt/));
    await user.type(screen.getByLabelText("Vorname"), "Nina");
    fireEvent.change(screen.getByTestId("photo-input"), { target: { files: [new File(["x"], "n.png", { type: "image/png" })] } });
    await screen.findByRole("button", { name: "Bild entfernen" });
  }

  it("creates with groups, waits for the photo, then closes", async () => {
    convert.mockResolvedValue("data:image/jpeg;base64,AAAA");
    let finish: () => void = () => {};
    const setContactAvatar = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    const { user } = show(database({ groups: [group("g1", "Chor")] }));
    useDataStore.setState({ setContactAvatar });
    await fillAndPick(user);
    await user.type(screen.getByRole("combobox", { name: "Gruppen" }), "chor{Enter}");
    await user.click(button("Kontakt anlegen"));
    const created = state().db.contacts[0];
    expect(created).toMatchObject({ firstName: "Nina", archived: false });
    expect(state().db.groups[0].contactIds).toEqual([created.id]);
    expect(setContactAvatar).toHaveBeenCalledWith(created.id, "data:image/jpeg;base64,AAAA");
    expect(screen.getByRole("dialog")).toBeTruthy();
    // A second submit while the photo is written creates nobody.
    fireEvent.submit(button("Kontakt anlegen").closest("form")!);
    expect(state().db.contacts).toHaveLength(1);
    await act(async () => finish());
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(rowIds()).toEqual([created.id]);
  });

  it("a failed photo closes the dialog, keeps the one contact and says why, in an alert region that was there before", async () => {
    convert.mockResolvedValue("data:image/jpeg;base64,AAAA");
    const removeRule = mem.failWhen((call) => (call.command === "write_file" && String(call.args.path).startsWith("avatars/") ? "ENOSPC" : undefined));
    vi.spyOn(console, "error").mockImplementation(() => {});
    try {
      const { user } = show(database());
      const alertRegions = screen.getAllByRole("alert");
      expect(alertRegions.map((region) => region.textContent)).toEqual(alertRegions.map(() => ""));
      await fillAndPick(user);
      await user.click(button("Kontakt anlegen"));
      await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
      expect(state().db.contacts).toHaveLength(1);
      expect(state().db.contacts[0].avatarFile).toBeUndefined();
      const region = screen.getByText(/^„Nina“ wurde angelegt/).closest('[role="alert"]') as HTMLElement;
      expect(alertRegions).toContain(region);
      expect(region.textContent).toMatch(
        /^„Nina“ wurde angelegt, aber das Foto konnte nicht gespeichert werden: „avatars\/.+“ konnte nicht geschrieben werden: No space left on device \(os error 28\)$/,
      );
    } finally {
      removeRule();
    }
  });

  it("is the page's primary action, and closing creates nothing", async () => {
    const { user } = show(database());
    expect(useUiStore.getState().primary?.label).toBe("Neuen Kontakt anlegen");
    act(() => useUiStore.getState().primary?.run());
    await user.type(screen.getByLabelText("Vorname"), "Nina");
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(state().db.contacts).toHaveLength(0);
  });
});

describe("where the focus goes after an action", () => {
  /** Lays the page out as a 600 px high window would: the header's bottom
   * at 80, the table's rows 53 px high from 100, scrolled by `scrolled` rows. */
  function layOut(scrolled = 0) {
    const rect = (top: number, height: number) => ({ top, bottom: top + height, left: 0, right: 800, width: 800, height, x: 0, y: top, toJSON: () => ({}) });
    return vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
      if (this.tagName === "MAIN") return rect(0, 600);
      if (this.tagName === "HEADER") return rect(0, 80);
      if (this.matches("tr[data-contact-id]")) {
        const index = Array.from(this.parentElement!.querySelectorAll("tr[data-contact-id]")).indexOf(this as HTMLTableRowElement);
        return rect(100 + (index - scrolled) * 53, 53);
      }
      return rect(0, 0);
    });
  }
  afterEach(() => vi.restoreAllMocks());

  it("counts the selection aloud through a region that is in the page before the first tick", async () => {
    show(database({ contacts: many(3) }));
    const region = screen.getByTestId("announcer");
    expect(region.getAttribute("aria-live")).toBe("polite");
    expect(region.textContent).toBe("");
    fireEvent.click(rowBox("P000"));
    await waitFor(() => expect(region.textContent).toBe("1 Kontakt ausgewählt"));
    fireEvent.click(rowBox("P001"));
    await waitFor(() => expect(region.textContent).toBe("2 Kontakte ausgewählt"));
    expect(screen.getByTestId("announcer")).toBe(region);
  });

  it("saving a new contact puts the focus on its own row and says it was created", async () => {
    const { user } = show(database({ contacts: many(5) }));
    await user.click(button("Neuer Kontakt"));
    await user.type(screen.getByLabelText("Vorname"), "Carla");
    await user.type(screen.getByLabelText("Nachname"), "Weiß");
    await user.click(button("Kontakt anlegen"));
    const created = state().db.contacts.find((c) => c.firstName === "Carla")!;
    await waitFor(() => expect(document.activeElement?.closest("tr")?.getAttribute("data-contact-id")).toBe(created.id));
    expect(document.activeElement?.tagName).toBe("A");
    await waitFor(() => expect(screen.getByTestId("announcer").textContent).toBe("„Carla Weiß“ angelegt"));
  });

  // Rows 0–11, of which rows 0–9 stand in view, in part at least, when not scrolled.
  it.each([
    ["archived", "Archivieren", ["P003", "P005"], 0, "P006"],
    ["archived, the last ticked row below the view", "Archivieren", ["P003", "P011"], 0, "P004"],
    ["archived, the last rows of the list", "Archivieren", ["P010", "P011"], 4, "P009"],
    ["deleted", "Löschen", ["P001", "P002"], 0, "P003"],
  ])("rows %s: the row after the last ticked row in view takes the focus", async (_, action, ticked, scrolled, expected) => {
    const { user } = show(database({ contacts: many(12) }));
    layOut(scrolled);
    for (const name of ticked) fireEvent.click(rowBox(name));
    await user.click(button(action));
    if (action === "Löschen") await user.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: "Löschen" }));
    await waitFor(() => expect(document.activeElement).toBe(rowBox(expected)));
  });
});

describe("the remembered view", () => {
  const db = () =>
    database({
      contacts: [contact("anna", { firstName: "Anna", lastName: "Berg", email: "a@x.de" }), contact("ben", { firstName: "Ben", lastName: "Kurz" })],
      groups: [group("g1", "Chor", ["anna", "ben"])],
    });

  async function leaveTheListChanged(user: ReturnType<typeof userEvent.setup>) {
    await user.type(searchBox(), "  an");
    await user.click(screen.getByRole("button", { name: /^Chor/ }));
    await user.click(button("E-Mail"));
    await user.click(screen.getByRole("link", { name: /Anna Berg/ }));
  }

  const expectRestored = () => {
    expect(searchBox().value).toBe("  an");
    expect(screen.getByRole("button", { name: /^Chor/ }).getAttribute("aria-pressed")).toBe("true");
    expect(button("E-Mail").closest("th")!.getAttribute("aria-sort")).toBe("ascending");
    // The focus is back on the opened contact's link.
    expect(document.activeElement).toBe(screen.getByRole("link", { name: /Anna Berg/ }));
  };

  it("comes back through 'Alle Kontakte' and through the back step", async () => {
    const { probe, user } = show(db(), ["/groups", "/contacts"]);
    probe.go("/contacts");
    await leaveTheListChanged(user);
    expect(probe.path()).toBe("/contacts/anna");
    await user.click(screen.getByRole("link", { name: "Alle Kontakte" }));
    expectRestored();
    await user.click(screen.getByRole("link", { name: /Anna Berg/ }));
    probe.go(-1);
    expectRestored();
  });

  it("comes back to the first row when the opened contact has left the list", async () => {
    const { user } = show(db());
    await user.click(screen.getByRole("link", { name: /Anna Berg/ }));
    act(() => state().bulkArchiveContacts(["anna"], true));
    await user.click(screen.getByRole("link", { name: "Alle Kontakte" }));
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole("link", { name: /Ben Kurz/ })));
  });

  it("starts with the defaults through the menu, and replaces what was remembered", async () => {
    const { probe, user } = show(db());
    await leaveTheListChanged(user);
    await user.click(screen.getByRole("link", { name: "Kontakte" }));
    expect(probe.path()).toBe("/contacts");
    expect(searchBox().value).toBe("");
    expect(savedContactsView.current).toEqual<ContactsViewState>(defaultContactsView());
  });

  it("⌘K from another page opens the list with a focused, empty search", async () => {
    savedContactsView.current = { ...defaultContactsView(), search: "alt" };
    const { probe } = show(db(), ["/groups"]);
    fireEvent.keyDown(window, { key: "k", ctrlKey: true });
    await waitFor(() => expect(probe.path()).toBe("/contacts"));
    await waitFor(() => expect(document.activeElement).toBe(searchBox()));
    expect(searchBox().value).toBe("");
    expect(useUiStore.getState().searchWanted).toBe(false);
  });

  it("⌘K on the list keeps the view and selects the search text", async () => {
    const { user } = show(db());
    await user.type(searchBox(), "anna");
    await user.click(button("Name"));
    act(() => useUiStore.getState().requestSearch());
    expect(document.activeElement).toBe(searchBox());
    expect([searchBox().selectionStart, searchBox().selectionEnd]).toEqual([0, 4]);
    expect(button("Name").closest("th")!.getAttribute("aria-sort")).toBe("descending");
  });
});
