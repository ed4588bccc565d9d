// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import type { Contact } from "../../model";
import { contact } from "../../model/testing/records";
import { mailMergeCsv } from "./exportCsv";
import { todayLocalDate } from "./fileNames";
import { MailMergeDialog } from "./MailMergeDialog";
import { installExportHost, noSpaceWriteError, type ExportHost } from "./testing/exportHost";

let host: ExportHost;
beforeEach(() => {
  host = installExportHost();
});
afterEach(() => {
  cleanup();
  host.undo();
});

const full = contact("full", { firstName: "Anna", lastName: "Berg", street: "Weg 1", zip: "12345", city: "Köln", country: "DE" });
const streetOnly = contact("street", { firstName: "Ben", lastName: "Kurz", street: "Gasse 2", country: "AT" });
const zipOnly = contact("zip", { firstName: "Cleo", lastName: "", zip: "99999" });
const countryOnly = contact("country", { firstName: "Dana", lastName: "Ost", country: "CH" });
const nothing = contact("nothing", { firstName: "Emil", lastName: "Fern", email: "e@x.de" });

function renderDialog(contacts: Contact[], onClose = vi.fn()) {
  render(<MailMergeDialog open onClose={onClose} contacts={contacts} fileBase="gruppe-chor" />);
  return { dialog: within(screen.getByRole("dialog", { name: "Serienbrief — Anschriften" })), onClose };
}

const cardLines = (card: HTMLElement) => Array.from(card.children, (line) => line.textContent);

const saveButton = (dialog: ReturnType<typeof within>) => dialog.getByRole("button", { name: "Als CSV speichern" }) as HTMLButtonElement;

describe("MailMergeDialog", () => {
  it("shows the address blocks in order and names those left out", () => {
    const { dialog } = renderDialog([full, countryOnly, streetOnly, zipOnly, nothing]);
    expect(dialog.getByText(/^3 Anschriften, bereit für den Brief\. „Als CSV speichern“ legt sie als Adressliste ab/)).toBeTruthy();
    expect(dialog.getAllByRole("listitem").map(cardLines)).toEqual([
      ["Anna Berg", "Weg 1", "12345 Köln", "DE"],
      ["Ben Kurz", "Gasse 2", "AT"],
      ["Cleo", "99999"],
    ]);
    expect(dialog.getByText("Ohne Adresse und deshalb nicht dabei: Dana Ost, Emil Fern")).toBeTruthy();
  });

  it("renders the cards of a long list near the view only, and names a few of those left out", () => {
    const withAddress = Array.from({ length: 5000 }, (_, i) => contact(`a${i}`, { firstName: "P", lastName: String(i), city: "Ort" }));
    const withoutAddress = Array.from({ length: 2000 }, (_, i) => contact(`n${i}`, { firstName: "Ohne", lastName: String(i) }));
    const { dialog } = renderDialog([...withAddress, ...withoutAddress]);
    const cards = dialog.getAllByRole("listitem");
    expect(cards.length).toBeGreaterThan(0);
    expect(cards.length).toBeLessThan(200);
    expect(cards.map(cardLines)[0]).toEqual(["P 0", "Ort"]);
    expect(cards.every((card) => card.getAttribute("aria-setsize") === "5000")).toBe(true);
    expect(dialog.getByText(/^5000 Anschriften, bereit für den Brief\./)).toBeTruthy();
    expect(dialog.getByText("Ohne Adresse und deshalb nicht dabei: Ohne 0, Ohne 1, Ohne 2 und 1.997 weitere")).toBeTruthy();
  });

  it("speaks of one address in the singular", () => {
    const { dialog } = renderDialog([full]);
    expect(dialog.getByText(/^Eine Anschrift, bereit für den Brief\. „Als CSV/)).toBeTruthy();
    expect(dialog.queryByText(/Ohne Adresse/)).toBeNull();
  });

  it("without any address says how to add one and cannot save", () => {
    const { dialog } = renderDialog([countryOnly]);
    expect(
      dialog.getByText(
        "Für diese Liste ist noch keine Adresse hinterlegt. Trage bei den Personen Straße, Postleitzahl und Ort ein — dann erscheinen die Anschriften hier.",
      ),
    ).toBeTruthy();
    expect(saveButton(dialog).disabled).toBe(true);
    expect(dialog.getByText("Ohne Adresse und deshalb nicht dabei: Dana Ost")).toBeTruthy();
  });

  it("saves only the contacts with an address block", async () => {
    host.dialogAnswers.push("/home/anna/briefe.csv");
    const { dialog } = renderDialog([full, countryOnly, zipOnly]);
    fireEvent.click(saveButton(dialog));
    await waitFor(() => expect(host.written.size).toBe(1));
    expect(host.dialogs[0]).toEqual({
      options: { defaultPath: `serienbrief-gruppe-chor-${todayLocalDate()}.csv`, filters: [{ name: "CSV-Datei", extensions: ["csv"] }] },
    });
    expect(host.written.get("/home/anna/briefe.csv")).toBe(mailMergeCsv([full, zipOnly]));
  });

  it("shows a failed write in the footer until the next attempt", async () => {
    host.dialogAnswers.push("/tmp/a.csv");
    host.failNextWrite(noSpaceWriteError);
    const { dialog } = renderDialog([full]);
    fireEvent.click(saveButton(dialog));
    expect(await dialog.findByText(noSpaceWriteError)).toBeTruthy();

    fireEvent.click(saveButton(dialog));
    await waitFor(() => expect(host.dialogs).toHaveLength(2));
    await act(async () => {});
    expect(dialog.queryByText(noSpaceWriteError)).toBeNull();
  });

  it("closes with Schließen", () => {
    const { dialog, onClose } = renderDialog([full]);
    // The footer's button; the title bar has its own.
    fireEvent.click(dialog.getByText("Schließen", { selector: "button" }));
    expect(onClose).toHaveBeenCalled();
  });
});
