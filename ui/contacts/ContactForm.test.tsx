// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Contact } from "../model";
import { contact, group } from "../model/testing/records";
import { ContactForm } from "./ContactForm";

const convert = vi.hoisted(() => vi.fn<(file: Blob) => Promise<string>>());
vi.mock("../shell/photo", () => ({ imageFileToJpegDataUrl: convert }));

const known = [group("g1", "Familie", [], { color: "rose" })];

function renderForm(props: { initial?: Contact; initialGroups?: string[] } = {}) {
  const onSubmit = vi.fn();
  const onCancel = vi.fn();
  render(<ContactForm knownGroups={known} onSubmit={onSubmit} onCancel={onCancel} {...props} />);
  return { onSubmit, onCancel, user: userEvent.setup() };
}

const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const groupInput = () => screen.getByRole("combobox", { name: "Gruppen" }) as HTMLInputElement;
const chips = () => screen.queryAllByRole("button", { name: /^„.*“ entfernen$/ }).map((remove) => remove.parentElement?.textContent);
const submitButton = () => screen.getByRole("button", { name: /Kontakt anlegen|Speichern/ });

function pickFile(name = "bild.png") {
  const input = screen.getByTestId("photo-input") as HTMLInputElement;
  const file = new File(["x"], name, { type: "image/png" });
  fireEvent.change(input, { target: { files: [file] } });
  return input;
}

beforeEach(() => {
  convert.mockReset();
});
afterEach(cleanup);

describe("ContactForm: names and fields", () => {
  it.each([
    { first: "", last: "Kurz", submits: true },
    { first: "Anna", last: "", submits: true },
    { first: "   ", last: "  ", submits: false },
  ])("first $first, last $last: submits $submits", async ({ first, last, submits }) => {
    const { onSubmit, user } = renderForm();
    if (first) await user.type(field("Vorname"), first);
    if (last) await user.type(field("Nachname"), last);
    await user.click(submitButton());
    expect(onSubmit).toHaveBeenCalledTimes(submits ? 1 : 0);
    expect(screen.queryByText("Vor- oder Nachname angeben.") !== null).toBe(!submits);
  });

  it("keeps everything typed after the missing-name error", async () => {
    const { onSubmit, user } = renderForm();
    await user.type(field("Firma"), "Bäckerei");
    await user.click(submitButton());
    expect(screen.getByRole("alert").textContent).toBe("Vor- oder Nachname angeben.");
    expect(field("Firma").value).toBe("Bäckerei");
    await user.type(field("Nachname"), "Brot");
    await user.click(submitButton());
    expect(onSubmit.mock.calls[0][0]).toEqual({ firstName: "", lastName: "Brot", company: "Bäckerei", archived: false });
  });

  it("hands over trimmed fields, leaves out blank ones, and takes over archived", async () => {
    const stored = contact("c1", { firstName: "Ben", lastName: "Kurz", email: "ben@x.de", phone: "030", archived: true });
    const { onSubmit, user } = renderForm({ initial: stored });
    await user.clear(field("Telefon"));
    await user.type(field("Telefon"), "   ");
    await user.type(screen.getByLabelText("Notizen"), "  Mag Tee  ");
    await user.click(screen.getByRole("button", { name: "Speichern" }));
    expect(onSubmit).toHaveBeenCalledWith(
      { firstName: "Ben", lastName: "Kurz", email: "ben@x.de", notes: "Mag Tee", archived: true },
      { kind: "unchanged" },
      [],
    );
  });

  it("Enter in a single-line field submits", async () => {
    const { onSubmit, user } = renderForm();
    await user.type(field("Vorname"), "Anna{Enter}");
    expect(onSubmit).toHaveBeenCalledTimes(1);
  });

  it("checks the e-mail address itself, in German at the field, until it is right", async () => {
    const { onSubmit, user } = renderForm();
    expect((submitButton().closest("form") as HTMLFormElement).noValidate).toBe(true);
    fireEvent.change(field("E-Mail"), { target: { value: "kein-at-zeichen" } });
    // The regions the errors are announced through are there before them.
    const alert = screen.getByRole("alert");
    expect(alert.textContent).toBe("");
    const emailMessageRegion = field("E-Mail").nextElementSibling!;
    expect(emailMessageRegion.getAttribute("aria-live")).toBe("polite");
    await user.click(submitButton());
    expect(onSubmit).not.toHaveBeenCalled();
    // The name check runs all the same; both name fields are in error, and
    // the first field in error has the focus.
    expect(screen.getByRole("alert")).toBe(alert);
    expect(alert.textContent).toBe("Vor- oder Nachname angeben.");
    for (const name of ["Vorname", "Nachname"]) {
      expect(field(name).getAttribute("aria-invalid")).toBe("true");
      expect(document.getElementById(field(name).getAttribute("aria-describedby")!)?.textContent).toBe("Vor- oder Nachname angeben.");
    }
    const emailMessage = screen.getByText("Gib eine gültige E-Mail-Adresse ein, z. B. name@beispiel.de.");
    expect(emailMessage.id).toBe(field("E-Mail").getAttribute("aria-describedby"));
    expect(emailMessageRegion.contains(emailMessage)).toBe(true);
    expect(field("E-Mail").getAttribute("aria-invalid")).toBe("true");
    expect(document.activeElement).toBe(field("Vorname"));

    // With a name, the e-mail field is the first in error.
    fireEvent.change(field("Nachname"), { target: { value: "Berg" } });
    await user.click(submitButton());
    expect(document.activeElement).toBe(field("E-Mail"));

    fireEvent.change(field("Vorname"), { target: { value: "Anna" } });
    fireEvent.change(field("E-Mail"), { target: { value: "anna@example.de" } });
    await user.click(submitButton());
    expect(onSubmit.mock.calls[0][0]).toMatchObject({ firstName: "Anna", email: "anna@example.de" });
    expect(screen.queryByText(/gültige E-Mail-Adresse/)).toBeNull();
  });

  it("does not submit a birthday typed only in part", async () => {
    const stored = contact("c1", { firstName: "Ben", birthday: "1990-02-28" });
    const { onSubmit, user } = renderForm({ initial: stored });
    // A date field with a day but no month reads as empty and reports bad input.
    const birthday = field("Geburtstag");
    vi.spyOn(birthday, "validity", "get").mockReturnValue({ badInput: true, typeMismatch: false } as ValidityState);
    fireEvent.change(birthday, { target: { value: "" } });
    await user.click(screen.getByRole("button", { name: "Speichern" }));
    expect(onSubmit).not.toHaveBeenCalled();
    expect(screen.getByText("Gib das Datum vollständig ein: Tag, Monat und Jahr.")).toBeTruthy();
    expect(document.activeElement).toBe(birthday);
  });

  it("keeps a stored birthday the date input cannot show when another field is edited", async () => {
    const stored = contact("c1", { firstName: "Ben", lastName: "Kurz", birthday: "1990-02-30" });
    const { onSubmit, user } = renderForm({ initial: stored });
    // The date input shows nothing for it, so reading the input would lose it.
    expect(field("Geburtstag").value).toBe("");
    await user.type(field("Firma"), "Chor");
    await user.click(screen.getByRole("button", { name: "Speichern" }));
    expect(onSubmit.mock.calls[0][0]).toMatchObject({ birthday: "1990-02-30", company: "Chor" });
  });

  it("takes a date chosen in the date input", async () => {
    const { onSubmit, user } = renderForm({ initial: contact("c1", { firstName: "Ben", birthday: "1990-02-30" }) });
    fireEvent.change(field("Geburtstag"), { target: { value: "1990-02-28" } });
    await user.click(screen.getByRole("button", { name: "Speichern" }));
    expect(onSubmit.mock.calls[0][0]).toMatchObject({ birthday: "1990-02-28" });
  });
});

describe("ContactForm: an error in view", () => {
  it.each([
    ["a missing name", {}, "Vor- oder Nachname angeben.", "Vorname"],
    ["a wrong e-mail address", { lastName: "Berg", email: "kein-at-zeichen" }, "Gib eine gültige E-Mail-Adresse ein, z. B. name@beispiel.de.", "E-Mail"],
  ])("%s: the message is scrolled into view with its field, which has the focus", async (_, typed: Record<string, string>, message, fieldName) => {
    const scrolled: Element[] = [];
    const original = Element.prototype.scrollIntoView;
    Element.prototype.scrollIntoView = function (this: Element) {
      scrolled.push(this);
    };
    try {
      const { user } = renderForm();
      if (typed.lastName) fireEvent.change(field("Nachname"), { target: { value: typed.lastName } });
      if (typed.email) fireEvent.change(field("E-Mail"), { target: { value: typed.email } });
      await user.click(submitButton());
      const shown = screen.getByText(message);
      expect(document.activeElement).toBe(field(fieldName));
      // The field last, so that it stays in view beside its message.
      expect(scrolled.slice(-2)).toEqual([shown, field(fieldName)]);
    } finally {
      Element.prototype.scrollIntoView = original;
    }
  });

  it("shows the name's message right above the name fields, not below the form", async () => {
    const { user } = renderForm();
    await user.click(submitButton());
    const message = screen.getByText("Vor- oder Nachname angeben.");
    expect(message.compareDocumentPosition(field("Vorname")) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(message.compareDocumentPosition(field("Notizen")) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
  });
});

describe("ContactForm: group chips", () => {
  it("commits with Enter, comma and leaving the field, in the known spelling, once", async () => {
    const { onSubmit, user } = renderForm();
    await user.type(field("Vorname"), "Anna");
    await user.type(groupInput(), "familie{Enter}");
    expect(chips()).toEqual(["Familie"]);
    await user.type(groupInput(), "FAMILIE{Enter}");
    expect(chips()).toEqual(["Familie"]);
    expect(groupInput().value).toBe("");
    await user.type(groupInput(), "Chor,");
    expect(chips()).toEqual(["Familie", "Chor"]);
    expect(groupInput().value).toBe("");
    await user.type(groupInput(), "Lesekreis");
    await user.click(field("Firma"));
    expect(chips()).toEqual(["Familie", "Chor", "Lesekreis"]);
    expect(onSubmit).not.toHaveBeenCalled();
  });

  it("Backspace in the empty input removes the last chip, and with no chip does nothing", async () => {
    const { user } = renderForm({ initialGroups: ["Familie", "Verein"] });
    await user.type(groupInput(), "{Backspace}");
    expect(chips()).toEqual(["Familie"]);
    await user.type(groupInput(), "{Backspace}{Backspace}");
    expect(chips()).toEqual([]);
  });

  it("hands over a typed name that was not committed", async () => {
    const { onSubmit, user } = renderForm({ initialGroups: ["Familie"] });
    await user.type(field("Vorname"), "Anna");
    fireEvent.change(groupInput(), { target: { value: " Chor " } });
    fireEvent.submit(submitButton().closest("form")!);
    expect(onSubmit.mock.calls[0][2]).toEqual(["Familie", "Chor"]);
  });

  it("removing the last chip hands over no group at all", async () => {
    const { onSubmit, user } = renderForm({ initial: contact("c1", { firstName: "Anna" }), initialGroups: ["Familie"] });
    await user.click(screen.getByRole("button", { name: "„Familie“ entfernen" }));
    await user.click(screen.getByRole("button", { name: "Speichern" }));
    expect(onSubmit.mock.calls[0][2]).toEqual([]);
  });

  it("colours a chip of a name no group has yet as its group will be", async () => {
    const { user } = renderForm();
    await user.type(groupInput(), "Weihnachtskarten{Enter}");
    const chip = screen.getByText("Weihnachtskarten");
    expect(chip.className).toMatch(/bg-\w+-100/);
  });
});

describe("ContactForm: photo", () => {
  it("chooses, removes, and hands over the result", async () => {
    convert.mockResolvedValue("data:image/jpeg;base64,AAAA");
    const { onSubmit, user } = renderForm();
    expect(screen.queryByRole("button", { name: "Bild entfernen" })).toBeNull();
    await user.type(field("Vorname"), "Anna");
    pickFile();
    await screen.findByRole("button", { name: "Bild entfernen" });
    expect(document.querySelector("img")?.getAttribute("src")).toBe("data:image/jpeg;base64,AAAA");
    await user.click(screen.getByRole("button", { name: "Bild entfernen" }));
    expect(document.querySelector("img")).toBeNull();
    await user.click(submitButton());
    expect(onSubmit.mock.calls[0][1]).toEqual({ kind: "removed" });
  });

  it("offers removal only for a contact that has a photo", () => {
    renderForm({ initial: contact("c1", { firstName: "Anna" }) });
    expect(screen.queryByRole("button", { name: "Bild entfernen" })).toBeNull();
    cleanup();
    renderForm({ initial: contact("c2", { firstName: "Anna", avatarFile: "c2-1.jpg" }) });
    expect(screen.getByRole("button", { name: "Bild entfernen" })).toBeTruthy();
  });

  it("converts the same file picked twice, and a failure keeps the photo and shows the message", async () => {
    convert.mockResolvedValueOnce("data:image/jpeg;base64,EINS").mockRejectedValueOnce(new Error("Bild konnte nicht geladen werden"));
    const { onSubmit, user } = renderForm();
    const input = pickFile();
    await screen.findByRole("button", { name: "Bild entfernen" });
    expect(input.value).toBe("");
    pickFile();
    await screen.findByText("Bild konnte nicht geladen werden");
    expect(convert).toHaveBeenCalledTimes(2);
    await user.type(field("Vorname"), "Anna");
    await user.click(submitButton());
    expect(onSubmit.mock.calls[0][1]).toEqual({ kind: "new", dataUrl: "data:image/jpeg;base64,EINS" });
    // The message stays until a photo is chosen successfully.
    expect(screen.getByText("Bild konnte nicht geladen werden")).toBeTruthy();
    convert.mockResolvedValueOnce("data:image/jpeg;base64,ZWEI");
    pickFile();
    await waitFor(() => expect(screen.queryByText("Bild konnte nicht geladen werden")).toBeNull());
  });
});
