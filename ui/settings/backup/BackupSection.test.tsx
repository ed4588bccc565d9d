// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { historyWriteChain, useHistoryStore } from "../../history";
import type { Database } from "../../model";
import { contact, database, event, group } from "../../model/testing/records";
import { installExportHost, noSpaceWriteError, type ExportHost } from "../../import-export/export/testing/exportHost";
import { flushSave, useDataStore } from "../../store";
import { resetDataStore } from "../../shell/testing/harness";
import { BackupSection } from "./BackupSection";
import { damagedBackupMessage, decryptBackup, encryptBackup, newerVersionMessage } from "../backup-file";
import type { ActionReport } from "../../shell";

const initialHistory = useHistoryStore.getState();
let host: ExportHost;
let reports: ActionReport[];

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-03-07T23:30:00"));
  host = installExportHost();
  reports = [];
});

afterEach(async () => {
  cleanup();
  await flushSave();
  resetDataStore();
  await historyWriteChain;
  useHistoryStore.setState(initialHistory, true);
  host.undo();
  vi.useRealTimers();
});

const addressBook = database({
  contacts: [contact("anna", { firstName: "Anna", lastName: "Berg", avatarFile: "anna.jpg" }), contact("ben", { firstName: "Ben" })],
  groups: [group("g1", "Familie", ["anna"])],
  events: [event("e1", [{ contactId: "ben" }, { groupId: "g1" }], { name: "Sommerfest" })],
});
const empty = database();

function openCard(db: Database) {
  useDataStore.setState({ db, loaded: true, loading: false, error: null });
  useHistoryStore.setState({ ready: true });
  const { container } = render(<BackupSection onReport={(report) => reports.push(report)} />);
  return { user: userEvent.setup(), fileInput: container.querySelector("input[type=file]") as HTMLInputElement };
}

const button = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;
const settle = () => act(async () => {});
const labels = () => useHistoryStore.getState().entries.map((entry) => entry.label);

async function exportedFile(db: Database): Promise<string> {
  host.dialogAnswers.push("/media/usb/sicherung.pellavo");
  const { user } = openCard(db);
  await user.click(button("Backup exportieren"));
  await waitFor(() => expect(reports).toHaveLength(1));
  cleanup();
  reports = [];
  return host.written.get("/media/usb/sicherung.pellavo") as string;
}

describe("BackupSection", () => {
  it("shows the card with its tour anchor, title and the chooser for backup and database files", () => {
    const { fileInput } = openCard(addressBook);
    expect(screen.getByRole("heading", { name: "Komplettes Backup" }).closest("[data-tour='settings-backup']")).not.toBeNull();
    expect(screen.getByText("Alles in einer Datei — gut für einen USB-Stick.")).toBeTruthy();
    expect(fileInput.accept).toBe(".pellavo,.json,application/json");
    expect(fileInput.multiple).toBe(false);
  });

  describe("export", () => {
    it("saves the encrypted database under today's name and reports the counts", async () => {
      host.dialogAnswers.push("/media/usb/sicherung.pellavo");
      const { user } = openCard(addressBook);
      await user.click(button("Backup exportieren"));
      await waitFor(() => expect(reports).toHaveLength(1));

      expect(host.dialogs).toEqual([
        { options: expect.objectContaining({ defaultPath: "pellavo-backup-2026-03-07.pellavo", filters: [{ name: "Pellavo-Sicherung", extensions: ["pellavo"] }] }) },
      ]);
      const written = host.written.get("/media/usb/sicherung.pellavo") as string;
      expect(await decryptBackup(written)).toBe(JSON.stringify(addressBook));
      expect(reports[0]).toEqual({
        title: "Backup gespeichert",
        lines: [
          "2 Kontakte, 1 Gruppen, 1 Events gesichert.",
          "Die Datei kann nur Pellavo wieder einlesen. Zum Zurückholen: „Backup wiederherstellen“.",
          "Profilbilder sind nicht dabei — die liegen als eigene Dateien im Datenordner.",
        ],
        problems: [],
      });
      // The report names the card's own restore button.
      const named = /„(.+)“/.exec(reports[0].lines[1])![1];
      expect(button(named).textContent).toBe(named);
      expect(useDataStore.getState().db).toBe(addressBook);
    });

    it("disables both buttons while the save dialog is open", async () => {
      let answer: ((path: string | null) => void) | null = null;
      host.mem.otherCommands.set("plugin:dialog|save", () => new Promise((resolve) => (answer = resolve)));
      const { user } = openCard(addressBook);
      await user.click(button("Backup exportieren"));
      await waitFor(() => expect(button("Backup exportieren").disabled).toBe(true));
      expect(button("Backup wiederherstellen").disabled).toBe(true);

      // The buttons go off before the dialog is asked for.
      await waitFor(() => expect(answer).not.toBeNull());
      answer!(null);
      await waitFor(() => expect(button("Backup exportieren").disabled).toBe(false));
      expect(button("Backup wiederherstellen").disabled).toBe(false);
    });

    it("reports nothing when the save dialog is cancelled", async () => {
      const { user } = openCard(addressBook);
      await user.click(button("Backup exportieren"));
      await waitFor(() => expect(host.dialogs).toHaveLength(1));
      await settle();
      expect(reports).toEqual([]);
      expect(host.written.size).toBe(0);
      expect(button("Backup exportieren").disabled).toBe(false);
    });

    it("reports the host's error text when the file cannot be written", async () => {
      host.dialogAnswers.push("/media/usb/sicherung.pellavo");
      host.failNextWrite(noSpaceWriteError);
      const { user } = openCard(addressBook);
      await user.click(button("Backup exportieren"));
      await waitFor(() => expect(reports).toHaveLength(1));
      expect(reports[0]).toEqual({ title: "Export fehlgeschlagen", lines: [noSpaceWriteError], problems: [] });
      expect(button("Backup exportieren").disabled).toBe(false);
    });
  });

  describe("restore", () => {
    it("opens the file chooser from its button", async () => {
      const { user, fileInput } = openCard(addressBook);
      const chooser = vi.spyOn(fileInput, "click");
      await user.click(button("Backup wiederherstellen"));
      expect(chooser).toHaveBeenCalledOnce();
    });

    it("puts an exported backup back as one change that can be undone, and frees the chooser", async () => {
      const file = await exportedFile(addressBook);
      const { user, fileInput } = openCard(empty);
      await user.upload(fileInput, new File([file], "pellavo-backup-2026-03-07.pellavo"));
      await waitFor(() => expect(reports).toHaveLength(1));

      expect(reports[0]).toEqual({ title: "Backup eingespielt", lines: ["Backup wiederhergestellt: 2 Kontakte, 1 Gruppen, 1 Events."], problems: [] });
      expect(useDataStore.getState().db).toEqual(addressBook);
      expect(labels()).toEqual(["Backup wiederhergestellt"]);
      expect(useDataStore.getState().undo).toMatchObject({ label: "Backup wiederhergestellt", db: empty });
      expect(fileInput.value).toBe("");
      expect(fileInput.files).toHaveLength(0);

      act(() => useDataStore.getState().performUndo());
      expect(useDataStore.getState().db).toEqual(empty);
    });

    it("takes a plain database file and tells what the repair changed", async () => {
      const plain = {
        version: 1,
        contacts: [{ ...contact("a"), tags: ["Chor"] }, { ...contact("b"), firstName: "Bea", archived: "ja" }, "kaputt"],
        groups: [],
        events: [],
      };
      const { user, fileInput } = openCard(addressBook);
      await user.upload(fileInput, new File([JSON.stringify(plain, null, 2)], "data.json", { type: "application/json" }));
      await waitFor(() => expect(reports).toHaveLength(1));

      expect(reports[0].lines).toEqual([
        "Backup wiederhergestellt: 2 Kontakte, 1 Gruppen, 0 Events.",
        "Dabei korrigiert: 1 Datensatz repariert, 1 unlesbarer Eintrag entfernt.",
        "Die Sicherung stammt aus der Zeit der Schlagworte: 1 davon sind zu Gruppen geworden.",
      ]);
      expect(useDataStore.getState().db.contacts.map((c) => c.firstName)).toEqual(["a", "Bea"]);
      expect(labels()).toEqual(["Backup wiederhergestellt"]);
    });

    it("brings an older database into the current form, its inline photo moved into a file", async () => {
      const older = { version: 2, contacts: [{ ...contact("a"), avatarDataUrl: "data:image/jpeg;base64,AQID" }], groups: [], events: [] };
      const { user, fileInput } = openCard(addressBook);
      await user.upload(fileInput, new File([JSON.stringify(older)], "data.json", { type: "application/json" }));
      await waitFor(() => expect(reports).toHaveLength(1));

      const { db } = useDataStore.getState();
      expect(db.version).toBe(3);
      const [restored] = db.contacts;
      expect(restored).not.toHaveProperty("avatarDataUrl");
      expect([...host.mem.files.get(`avatars/${restored.avatarFile}`)!]).toEqual([1, 2, 3]);
      await flushSave();
      expect(JSON.parse(host.mem.readText("data.json")!)).toEqual(db);
    });

    const parserMessage = (() => {
      try {
        JSON.parse("Vorname;Nachname");
      } catch (error) {
        return (error as Error).message;
      }
      return "";
    })();

    const failures: Array<[string, () => Promise<string>, ActionReport]> = [
      ["text that is not JSON", async () => "Vorname;Nachname", { title: "Import fehlgeschlagen", lines: [parserMessage], problems: [] }],
      [
        "a backup of a newer version",
        async () => JSON.stringify({ ...JSON.parse(await encryptBackup(JSON.stringify(addressBook))), version: 2 }, null, 2),
        { title: "Import fehlgeschlagen", lines: [newerVersionMessage], problems: [] },
      ],
      [
        "a damaged backup",
        async () => (await encryptBackup(JSON.stringify(addressBook))).replace(/"data": "(.)/, (_m, first: string) => `"data": "${first === "A" ? "B" : "A"}`),
        { title: "Import fehlgeschlagen", lines: [damagedBackupMessage], problems: [] },
      ],
      [
        "JSON without the three lists",
        async () => JSON.stringify({ format: "pellavo-backup", version: 1, data: { contacts: [] } }),
        {
          title: "Ungültiges Backup",
          lines: ["Die Datei enthält keine Pellavo-Datenbank (erwartet werden die Listen contacts, groups und events)."],
          problems: [],
        },
      ],
    ];
    it.each(failures)("reports %s and leaves the database as it was", async (_case, fileText, report) => {
      const text = await fileText();
      const { user, fileInput } = openCard(addressBook);
      await user.upload(fileInput, new File([text], "sicherung.json"));
      await waitFor(() => expect(reports).toHaveLength(1));

      expect(reports[0]).toEqual(report);
      expect(useDataStore.getState().db).toBe(addressBook);
      expect(labels()).toEqual([]);
      expect(useDataStore.getState().undo).toBeNull();
      expect(fileInput.value).toBe("");
    });

    it("does nothing when no file was chosen", async () => {
      const { user, fileInput } = openCard(addressBook);
      await user.upload(fileInput, []);
      await settle();
      expect(reports).toEqual([]);
      expect(useDataStore.getState().db).toBe(addressBook);
    });
  });
});
