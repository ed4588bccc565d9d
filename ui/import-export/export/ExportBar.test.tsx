// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import type { Contact } from "../../model";
import { contact } from "../../model/testing/records";
import { slowMachineWait } from "../../testing/slowMachine";
import { buildBccMailto } from "./bccMailto";
import { contactsCsv } from "./exportCsv";
import { ExportBar } from "./ExportBar";
import { todayLocalDate } from "./fileNames";
import { installExportHost, noSpaceWriteError, type ExportHost } from "./testing/exportHost";
import { exportPieceBytes } from "./exportPieces";

let host: ExportHost;
let opened: string[];
let writeText: ReturnType<typeof vi.fn<(text: string) => Promise<void>>>;

// The host's opener refuses a link with a control character in it, raw or
// percent-encoded, with this sentence.
const controlRefusal = "Der Link enthält ein Steuerzeichen und wird nicht geöffnet.";
const holdsControlCharacter = (url: string) => /[\x00-\x1f\x7f]|%[01][0-9a-f]|%7f/i.test(url);

beforeEach(() => {
  host = installExportHost();
  opened = [];
  host.mem.otherCommands.set("plugin:opener|open_url", (args) => {
    const url = String(args.url);
    if (holdsControlCharacter(url)) throw controlRefusal;
    opened.push(url);
    return null;
  });
  writeText = vi.fn(async () => {});
  Object.defineProperty(navigator, "clipboard", { configurable: true, value: { writeText } });
});
afterEach(() => {
  cleanup();
  host.undo();
  vi.useRealTimers();
  Reflect.deleteProperty(navigator, "clipboard");
  Reflect.deleteProperty(document, "execCommand");
});

const anna = contact("anna", { firstName: "Anna", lastName: "Berg", email: " anna@example.de " });
const annaAgain = contact("anna2", { firstName: "Anna", lastName: "Zwei", email: "anna@example.de" });
const ben = contact("ben", { firstName: "Ben", lastName: "Kurz" });
const cleo = contact("cleo", { firstName: "Cleo", email: "cleo@example.org" });

function renderBar(contacts: Contact[], subject?: string) {
  return render(<ExportBar contacts={contacts} fileBase="gruppe-chor" subject={subject} />);
}

const button = (name: string | RegExp) => screen.getByRole("button", { name }) as HTMLButtonElement;
const settle = () => act(async () => {});

describe("ExportBar", () => {
  it("shows nothing for an empty list", () => {
    const { container } = renderBar([]);
    expect(container.innerHTML).toBe("");
  });

  it("counts each trimmed address once and the contacts without one", async () => {
    renderBar([anna, annaAgain, ben]);
    expect(button("1 E-Mails kopieren").disabled).toBe(false);
    expect(screen.getByText("1 ohne E-Mail-Adresse")).toBeTruthy();

    fireEvent.click(button("1 E-Mails kopieren"));
    await settle();
    expect(writeText).toHaveBeenCalledWith("anna@example.de");
  });

  it("copies the addresses joined by '; ' and says so for 2 seconds", async () => {
    vi.useFakeTimers();
    renderBar([anna, cleo]);
    fireEvent.click(button("2 E-Mails kopieren"));
    await settle();
    expect(writeText).toHaveBeenCalledWith("anna@example.de; cleo@example.org");
    expect(button("Kopiert")).toBeTruthy();
    act(() => vi.advanceTimersByTime(1999));
    expect(button("Kopiert")).toBeTruthy();
    act(() => vi.advanceTimersByTime(1));
    expect(button("2 E-Mails kopieren")).toBeTruthy();
  });

  it("shows a failed copy, and a later successful copy leaves that text in place", async () => {
    writeText.mockRejectedValue(new Error("denied"));
    Object.defineProperty(document, "execCommand", { configurable: true, value: () => false });
    renderBar([anna]);
    fireEvent.click(button("1 E-Mails kopieren"));
    await settle();
    expect(screen.getByText("Die Adressen konnten nicht kopiert werden.")).toBeTruthy();

    writeText.mockResolvedValue(undefined);
    fireEvent.click(button("1 E-Mails kopieren"));
    await settle();
    expect(button("Kopiert")).toBeTruthy();
    expect(screen.getByText("Die Adressen konnten nicht kopiert werden.")).toBeTruthy();
  });

  it("disables copy and mail when no contact has an address", () => {
    renderBar([ben]);
    expect(button("0 E-Mails kopieren").disabled).toBe(true);
    expect(button("Mail an alle").disabled).toBe(true);
    expect(button("Als CSV speichern").disabled).toBe(false);
    expect(screen.getByText("1 ohne E-Mail-Adresse")).toBeTruthy();
  });

  it("opens one mail with all addresses in BCC and the subject", async () => {
    renderBar([anna, cleo], "Chor Probe");
    const mail = button("Mail an alle");
    expect(mail.title).toBe("Öffnet eine neue Mail mit allen Adressen im BCC");
    fireEvent.click(mail);
    await waitFor(() => expect(opened).toHaveLength(1));
    expect(opened[0]).toBe("mailto:?bcc=anna%40example.de%2Ccleo%40example.org&subject=Chor%20Probe");
  });

  it("counts an address that cannot stand in a mail link with the contacts without one, and links and copies only the others", async () => {
    const unusable = [
      contact("break", { firstName: "Zeilen", email: "bruch@example.de\nBcc: fremd@example.org" }),
      contact("tab", { firstName: "Tab", email: "tab@exa\tmple.de" }),
      contact("nul", { firstName: "Null", email: "null@example\u0000.de" }),
      contact("next", { firstName: "Nel", email: "nel@example\u0085.de" }),
      contact("noAt", { firstName: "Ohne", email: "anna.example.de" }),
    ];
    renderBar([anna, ...unusable, ben, cleo], "Chor");
    expect(screen.getByText("6 ohne E-Mail-Adresse")).toBeTruthy();

    fireEvent.click(button("Mail an alle"));
    await waitFor(() => expect(opened).toHaveLength(1));
    expect(opened[0]).toBe("mailto:?bcc=anna%40example.de%2Ccleo%40example.org&subject=Chor");

    fireEvent.click(button("2 E-Mails kopieren"));
    await settle();
    expect(writeText).toHaveBeenCalledWith("anna@example.de; cleo@example.org");
  });

  it("shows the host's sentence when it refuses the mail link", async () => {
    renderBar([anna, cleo], "Chor\nProbe");
    fireEvent.click(button("Mail an alle"));
    expect(await screen.findByText(controlRefusal)).toBeTruthy();
    expect(opened).toEqual([]);
  });

  it("refuses a link over 1800 characters and says why", () => {
    const address = (length: number) => {
      const base = buildBccMailto(["@x.de"]).length;
      return contact("long", { email: "a".repeat(length - base) + "@x.de" });
    };
    renderBar([address(1800)]);
    expect(button("Mail an alle").disabled).toBe(false);
    cleanup();
    renderBar([address(1801)]);
    const mail = button("Mail an alle");
    expect(mail.disabled).toBe(true);
    expect(mail.title).toBe("Zu viele Adressen für einen Mail-Link — bitte kopieren und einfügen.");
  });

  it("saves the contacts CSV under the base and today's date", async () => {
    host.dialogAnswers.push("/home/anna/chor.csv");
    renderBar([anna, ben]);
    fireEvent.click(button("Als CSV speichern"));
    await waitFor(() => expect(host.written.size).toBe(1));
    expect(host.dialogs[0]).toEqual({
      options: { defaultPath: `gruppe-chor-${todayLocalDate()}.csv`, filters: [{ name: "CSV-Datei", extensions: ["csv"] }] },
    });
    expect(host.written.get("/home/anna/chor.csv")).toBe(contactsCsv([anna, ben]));
  });

  it("saves a list of more than a piece in pieces of at most a piece that join to its CSV", async () => {
    host.dialogAnswers.push("/home/anna/verein.csv");
    const notes = "Grüße aus Köln, \"immer\" gern\n".repeat(12);
    const list = Array.from({ length: 4000 }, (_, i) => contact(`c${i}`, { firstName: `Jörg ${i}`, notes }));
    const file = new TextEncoder().encode(contactsCsv(list));
    expect(file.length).toBeGreaterThan(exportPieceBytes);
    renderBar(list);
    fireEvent.click(button("Als CSV speichern"));
    await waitFor(() => expect(host.writtenBytes.get("/home/anna/verein.csv")?.length).toBe(file.length), slowMachineWait);
    expect(Buffer.compare(host.writtenBytes.get("/home/anna/verein.csv")!, file)).toBe(0);
    expect(host.pieceSizes.length).toBeGreaterThan(1);
    expect(host.pieceSizes.filter((size) => size > exportPieceBytes)).toEqual([]);
  });

  it("shows nothing on cancel, the host's text on a failed write, and clears it at the next attempt", async () => {
    renderBar([anna]);
    fireEvent.click(button("Als CSV speichern"));
    await waitFor(() => expect(host.dialogs).toHaveLength(1));
    await settle();
    expect(host.written.size).toBe(0);
    expect(screen.queryByText(/fehlgeschlagen/)).toBeNull();

    host.dialogAnswers.push("/tmp/a.csv");
    host.failNextWrite(noSpaceWriteError);
    fireEvent.click(button("Als CSV speichern"));
    expect(await screen.findByText(noSpaceWriteError)).toBeTruthy();

    fireEvent.click(button("Als CSV speichern"));
    await waitFor(() => expect(host.dialogs).toHaveLength(3));
    await settle();
    expect(screen.queryByText(noSpaceWriteError)).toBeNull();
  });

  it("opens the mail-merge dialog", () => {
    renderBar([anna]);
    const mailMerge = button("Serienbrief");
    expect(mailMerge.title).toBe("Zeigt die Postanschriften und speichert sie als Adressliste für den Seriendruck");
    fireEvent.click(mailMerge);
    expect(screen.getByRole("dialog", { name: "Serienbrief — Anschriften" })).toBeTruthy();
  });
});
