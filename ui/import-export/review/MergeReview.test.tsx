// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import type { Contact } from "../../model";
import { contact, database, group } from "../../model/testing/records";
import type { ContactOverrides } from "../../store";
import { useDataStore } from "../../store";
import { resetDataStore } from "../../shell/testing/harness";
import { MergeReview } from "./MergeReview";

afterEach(() => {
  cleanup();
  resetDataStore();
});

type OnMerge = (targetId: string, sourceIds: string[], overrides: ContactOverrides) => void;

function renderReview(contacts: Contact[], more: { onCancel?: () => void; cancelLabel?: string; sourceLabels?: Map<string, string> } = {}) {
  const onMerge = vi.fn<OnMerge>();
  render(<MergeReview contacts={contacts} onMerge={onMerge} {...more} />);
  return onMerge;
}

const radio = (name: string) => screen.getByRole("radio", { name }) as HTMLInputElement;
const mergeButton = () => screen.getByRole("button", { name: "Zu einem Eintrag zusammenlegen" });
const takeAllButtons = () => screen.getAllByRole("button", { name: "Alles von hier übernehmen" });
const rowOf = (label: string) => screen.getByText(label).closest("[class~='grid']") as HTMLElement;

// Anna fills more fields, so she is the primary even in the second column.
const annaStored = contact("anna", {
  firstName: "Anna",
  lastName: "Berg",
  email: "anna@example.de",
  phone: "030 1",
  city: "Köln",
  createdAt: "2024-03-05T10:00:00.000Z",
});
const annaDraft = contact("entwurf-0", { firstName: "Anna", lastName: "berg", email: "ANNA@example.de", phone: "030 2" });

describe("MergeReview", () => {
  it("marks the one differing row, preselects the primary and merges into it", () => {
    const onMerge = renderReview([annaDraft, annaStored]);

    expect(screen.getByText("Gelb heißt: Hier steht in beiden Einträgen etwas anderes — 1 Zeile. Klick an, was bleiben soll.")).toBeTruthy();
    expect(rowOf("Telefon").dataset.conflict).toBe("true");
    expect(rowOf("E-Mail").dataset.conflict).toBeUndefined();
    expect(screen.getByTitle("Hier steht in beiden Einträgen etwas anderes").textContent).toBe("≠");
    expect(radio("Telefon: 030 1").checked).toBe(true);
    expect(radio("Telefon: 030 2").checked).toBe(false);
    // Each field's choices are one group, named by the field.
    const phoneChoices = within(screen.getByRole("radiogroup", { name: "Telefon" })).getAllByRole("radio");
    expect(phoneChoices.map((choice) => choice.getAttribute("aria-label")).sort()).toEqual(["Telefon: 030 1", "Telefon: 030 2"]);
    // Where the primary has nothing, the first record with a value.
    expect(radio("Ort: Köln").checked).toBe(true);

    fireEvent.click(mergeButton());
    expect(onMerge).toHaveBeenCalledTimes(1);
    expect(onMerge).toHaveBeenCalledWith("anna", ["entwurf-0"], {
      firstName: "Anna",
      lastName: "Berg",
      email: "anna@example.de",
      phone: "030 1",
      city: "Köln",
      notes: "",
    });
  });

  it("merges the value chosen per field, and an empty choice clears the field", () => {
    const withoutMail = contact("entwurf-0", { firstName: "Anna", lastName: "Berg", phone: "030 2" });
    const onMerge = renderReview([withoutMail, annaStored]);

    fireEvent.click(radio("Telefon: 030 2"));
    fireEvent.click(radio("E-Mail: leer lassen"));
    expect(radio("E-Mail: leer lassen").checked).toBe(true);
    fireEvent.click(mergeButton());
    expect(onMerge.mock.calls[0][2]).toMatchObject({ email: "", phone: "030 2" });
  });

  it("shows empty values, photos and birthdays as the cells show them", () => {
    const withPhoto = contact("anna", { firstName: "Anna", avatarFile: "anna-1.jpg", birthday: "1990-03-15" });
    const other = contact("entwurf-0", { firstName: "Anna", birthday: "1991-03-15" });
    renderReview([other, withPhoto]);
    expect(radio("Profilbild: Foto vorhanden").checked).toBe(true);
    expect(screen.queryByText("anna-1.jpg")).toBeNull();
    expect(radio("Profilbild: leer lassen")).toBeTruthy();
    expect(screen.getByText("15. März 1990")).toBeTruthy();
    expect(screen.getByText("15. März 1991")).toBeTruthy();
  });

  it.each([
    {
      name: "no conflict",
      contacts: [contact("a", { firstName: "Anna", email: "a@x.de" }), contact("b", { firstName: "anna" })],
      text: "Beide Einträge sagen dasselbe — du kannst sie bedenkenlos zusammenlegen.",
    },
    {
      name: "three records",
      contacts: [
        contact("a", { firstName: "Anna", email: "a@x.de", city: "Köln" }),
        contact("b", { firstName: "Anna", email: "b@x.de", city: "Bonn" }),
        contact("c", { firstName: "Anna" }),
      ],
      text: "Gelb heißt: Hier steht nicht überall etwas anderes — 2 Zeilen. Klick an, was bleiben soll.",
    },
  ])("guides for $name", ({ contacts, text }) => {
    renderReview(contacts);
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("takes a whole column: its values everywhere it has one, its notes when it has some", () => {
    const primary = contact("p", { firstName: "Anna", email: "p@x.de", phone: "1", city: "Köln", notes: "Alt" });
    const other = contact("o", { firstName: "Anna", email: "o@x.de", notes: "Neu" });
    const bare = contact("b", { firstName: "Anne", phone: "2" });
    const onMerge = renderReview([primary, other, bare]);
    expect(screen.getByRole("button", { name: "Beide untereinander behalten" }).getAttribute("aria-pressed")).toBe("true");

    fireEvent.click(takeAllButtons()[2]);
    expect(radio("Vorname: Anne").checked).toBe(true);
    expect(radio("Telefon: 2").checked).toBe(true);
    expect(radio("E-Mail: p@x.de").checked).toBe(true);
    expect(screen.getByRole("button", { name: "Beide untereinander behalten" }).getAttribute("aria-pressed")).toBe("true");

    fireEvent.click(takeAllButtons()[1]);
    expect(radio("E-Mail: o@x.de").checked).toBe(true);
    const annaCells = screen.getAllByRole("radio", { name: "Vorname: Anna" }) as HTMLInputElement[];
    expect(annaCells.map((cell) => cell.checked)).toEqual([false, true]);
    expect(radio("Telefon: 2").checked).toBe(true);

    fireEvent.click(mergeButton());
    expect(onMerge).toHaveBeenCalledWith("p", ["o", "b"], {
      firstName: "Anna",
      email: "o@x.de",
      phone: "2",
      city: "Köln",
      notes: "Neu",
    });
  });

  it("offers one record's notes or none when only one record has notes", () => {
    renderReview([contact("a", { firstName: "Anna", notes: " Kennt Ben " }), contact("b", { firstName: "Anna", city: "Köln" })]);
    const buttons = screen.getAllByRole("button").filter((button) => button.hasAttribute("aria-pressed"));
    expect(buttons.map((button) => button.textContent)).toEqual(["Nur von Anna", "Keine behalten"]);
    expect(screen.getByTestId("kept-notes").textContent).toBe("Kennt Ben");

    fireEvent.click(screen.getByRole("button", { name: "Keine behalten" }));
    expect(screen.queryByTestId("kept-notes")).toBeNull();
  });

  it("offers both notes, primary first, and names records by first name and date", () => {
    const older = contact("older", { firstName: "", notes: "Eins\nzwei", createdAt: "2024-03-05T10:00:00.000Z" });
    const richer = contact("richer", { firstName: "Anna", email: "a@x.de", notes: "Drei", createdAt: "2025-01-02T10:00:00.000Z" });
    const onMerge = renderReview([older, richer]);
    const labels = screen.getAllByRole("button").filter((button) => button.hasAttribute("aria-pressed")).map((b) => b.textContent);
    expect(labels).toEqual(["Beide untereinander behalten", "Nur von diesem Eintrag (5.3.2024)", "Nur von Anna (2.1.2025)", "Keine behalten"]);
    expect(screen.getByTestId("kept-notes").textContent).toBe("Drei\n\nEins\nzwei");

    fireEvent.click(mergeButton());
    expect(onMerge.mock.calls[0][2].notes).toBe("Drei\n\nEins\nzwei");
  });

  it("has no notes box when no record has notes", () => {
    renderReview([annaDraft, annaStored]);
    expect(screen.queryByText("Notizen")).toBeNull();
  });

  it("names the stored groups that hold any of the records", () => {
    useDataStore.setState({
      db: database({
        contacts: [annaStored],
        groups: [group("g1", "Verein", ["anna"]), group("g2", "Ärzte", ["anna"]), group("g3", "Chor", ["ben"])],
      }),
    });
    renderReview([annaDraft, annaStored]);
    expect(
      screen.getByText("Gruppen und Events werden immer zusammengelegt — da geht nichts verloren. Der Eintrag steht danach in: Ärzte, Verein."),
    ).toBeTruthy();
  });

  it("heads each column with the name and the source label or creation date", () => {
    const nameless = contact("entwurf-1", { firstName: " ", lastName: "" });
    renderReview([annaDraft, annaStored, nameless], { sourceLabels: new Map([["entwurf-0", "Kunden 2023"]]) });
    expect(screen.getByText("Anna berg")).toBeTruthy();
    expect(screen.getByText("Kunden 2023")).toBeTruthy();
    expect(screen.getByText("angelegt am 5.3.2024")).toBeTruthy();
    expect(screen.getByText("Ohne Namen")).toBeTruthy();
  });

  it("shows the second button only with onCancel, labelled as asked", () => {
    renderReview([annaDraft, annaStored]);
    expect(screen.queryByRole("button", { name: "Zurück" })).toBeNull();
    cleanup();

    const onCancel = vi.fn();
    const onMerge = renderReview([annaDraft, annaStored], { onCancel });
    fireEvent.click(screen.getByRole("button", { name: "Zurück" }));
    expect(onCancel).toHaveBeenCalledTimes(1);
    expect(onMerge).not.toHaveBeenCalled();
    cleanup();

    renderReview([annaDraft, annaStored], { onCancel, cancelLabel: "Das sind verschiedene Personen" });
    expect(screen.getByRole("button", { name: "Das sind verschiedene Personen" })).toBeTruthy();
  });
});
