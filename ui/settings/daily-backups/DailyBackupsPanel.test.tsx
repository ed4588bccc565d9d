// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { setTransport, type Transport } from "../../bridge/invoke";
import { osErrorText } from "../../bridge/testing/memoryFs";
import { historyWriteChain, useHistoryStore } from "../../history";
import type { Database } from "../../model";
import { contact, database, event, group } from "../../model/testing/records";
import { memoryFsForFile, resetDataStore } from "../../shell/testing/harness";
import { UndoToast } from "../../shell/UndoToast";
import { startDailyBackup } from "../../store/startBackup";
import { useDataStore } from "../../store";
import { DailyBackupsPanel } from "./DailyBackupsPanel";

const mem = memoryFsForFile();
const initialHistory = useHistoryStore.getState();

const anna = contact("anna", { firstName: "Anna", lastName: "Berg" });
const ben = contact("ben", { firstName: "Ben", lastName: "Kurz", archived: true });
const cara = contact("cara", { firstName: "Cara", lastName: "Lenz" });
const dora = contact("dora", { firstName: "Dora", lastName: "Maas" });

/** The data as they stand now: Anna, Ben and Cara. */
const current = database({ contacts: [anna, ben, cara], groups: [group("g1", "Familie", ["anna"])] });

function writeBackup(date: string, content: Database | object | string): void {
  mem.addDir("backups");
  mem.writeText(`backups/auto-${date}.json`, typeof content === "string" ? content : JSON.stringify(content, null, 2));
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(2026, 11, 15, 10, 0)); // Tuesday, local time
  mem.files.clear();
  mem.dirs.clear();
  mem.dirs.add("");
});

afterEach(async () => {
  cleanup();
  resetDataStore();
  await historyWriteChain;
  useHistoryStore.setState(initialHistory, true);
  vi.useRealTimers();
});

function openPanel(db: Database = current) {
  useDataStore.setState({ db, loaded: true, loading: false, error: null });
  render(
    <>
      <DailyBackupsPanel />
      <UndoToast />
    </>,
  );
  return userEvent.setup();
}

const rowOf = (dateText: string) => screen.getByText(dateText, { exact: false, selector: "li p" }).closest("li") as HTMLElement;
const rowTitles = () => screen.queryAllByRole("listitem").map((row) => row.querySelector("p")?.textContent);
// The question opens once the backup has been read off the page.
const dialog = async () => within(await screen.findByRole("dialog"));
const labels = () => useHistoryStore.getState().entries.map((entry) => entry.label);

describe("DailyBackupsPanel", () => {
  it("lists the backups newest first with heute and gestern, and unfolds the older ones for good", async () => {
    for (const date of ["2026-11-25", "2026-12-01", "2026-12-14", "2026-11-30", "2026-12-15"]) writeBackup(date, current);
    const user = openPanel();

    expect(screen.getByRole("heading", { name: "Tägliche Sicherungen" })).toBeTruthy();
    expect(screen.getByText("Jeder Tag der letzten zwei Wochen, davor in größeren Abständen — ansehen und zurückholen.")).toBeTruthy();
    expect(screen.getByText("Sicherungen werden gesucht…")).toBeTruthy();

    await screen.findAllByRole("listitem");
    expect(rowTitles()).toEqual([
      "Dienstag, 15. Dezember 2026heute",
      "Montag, 14. Dezember 2026gestern",
      "Dienstag, 1. Dezember 2026",
    ]);
    expect(within(rowOf("15. Dezember")).getByText("heute").tagName).toBe("SPAN");
    expect(screen.queryByText("Sicherungen werden gesucht…")).toBeNull();

    await user.click(screen.getByRole("button", { name: "2 ältere Stände anzeigen" }));
    expect(rowTitles()).toEqual([
      "Dienstag, 15. Dezember 2026heute",
      "Montag, 14. Dezember 2026gestern",
      "Dienstag, 1. Dezember 2026",
      "Montag, 30. November 2026",
      "Mittwoch, 25. November 2026",
    ]);
    expect(screen.queryByRole("button", { name: /anzeigen$/ })).toBeNull();
    expect(mem.calls.filter((call) => call.command === "read_dir")).toHaveLength(1);
  });

  it("shows every backup and no unfold button when all are older than 14 days", async () => {
    writeBackup("2026-11-20", current);
    writeBackup("2026-10-01", current);
    openPanel();
    await screen.findAllByRole("listitem");
    expect(rowTitles()).toEqual(["Freitag, 20. November 2026", "Donnerstag, 1. Oktober 2026"]);
    expect(screen.queryByRole("button", { name: /anzeigen$/ })).toBeNull();
  });

  it.each([
    ["no backups folder", () => {}],
    ["only files that are no daily backups", () => writeBackup("notes", current)],
    ["a folder that cannot be listed", () => {
      writeBackup("2026-12-15", current);
      mem.failOnce("read_dir", "EACCES");
    }],
  ])("says there is no backup yet for %s", async (_case, arrange) => {
    arrange();
    openPanel();
    expect(await screen.findByText("Noch keine Sicherung — die erste entsteht beim nächsten Start.")).toBeTruthy();
    expect(screen.queryAllByRole("listitem")).toEqual([]);
  });

  describe("a panel opened while the start writes today's copy", () => {
    const noBackupYet = "Noch keine Sicherung — die erste entsteht beim nächsten Start.";

    it("lists again once the copy is written, and shows it", async () => {
      openPanel();
      expect(await screen.findByText(noBackupYet)).toBeTruthy();
      await act(() => startDailyBackup(current));
      expect(await screen.findByText("heute")).toBeTruthy();
      expect(rowTitles()).toEqual(["Dienstag, 15. Dezember 2026heute"]);
      expect(screen.queryByText(noBackupYet)).toBeNull();
    });

    it("keeps the newer list when its first listing answers last", async () => {
      let releaseFirst: (() => void) | undefined;
      let firstAnswer: Promise<unknown> | undefined;
      const gated: Transport = (command, args, body, options) => {
        if (command === "plugin:fs|read_dir" && firstAnswer === undefined) {
          // Read now, before the copy is there, and answered when released.
          const answer = mem.transport(command, args, body, options);
          firstAnswer = new Promise<void>((release) => (releaseFirst = release)).then(() => answer);
          return firstAnswer;
        }
        return mem.transport(command, args, body, options);
      };
      mem.addDir("backups");
      setTransport(gated);
      try {
        openPanel();
        await waitFor(() => expect(releaseFirst).toBeDefined());
        await act(() => startDailyBackup(current));
        expect(await screen.findByText("heute")).toBeTruthy();
        await act(async () => {
          releaseFirst!();
          await firstAnswer;
          // What follows the answer runs as microtasks; one task later all of them have.
          await new Promise((resolve) => setTimeout(resolve, 0));
        });
        expect(rowTitles()).toEqual(["Dienstag, 15. Dezember 2026heute"]);
      } finally {
        mem.install();
      }
    });
  });

  it("previews a backup's counts and difference, and folds it again", async () => {
    writeBackup("2026-12-14", database({ contacts: [anna, ben, dora], groups: [group("g1", "Familie")], events: [event("e1")] }));
    writeBackup("2026-12-13", current);
    const user = openPanel();
    await screen.findAllByRole("listitem");

    const row = within(rowOf("14. Dezember"));
    await user.click(row.getByRole("button", { name: "Ansehen" }));
    expect(await row.findByText("3 Kontakte · 1 Gruppe · 1 Event")).toBeTruthy();
    expect(row.getByText("Enthält 1 Kontakt, den es jetzt nicht mehr gibt — und 1 Kontakt, der seither dazugekommen ist.")).toBeTruthy();
    expect(row.queryByText(/^Beim Lesen korrigiert/)).toBeNull();

    const same = within(rowOf("13. Dezember"));
    await user.click(same.getByRole("button", { name: "Ansehen" }));
    expect(await same.findByText("Genau derselbe Stand wie jetzt.")).toBeTruthy();

    await user.click(row.getByRole("button", { name: "Zuklappen" }));
    expect(row.queryByText("3 Kontakte · 1 Gruppe · 1 Event")).toBeNull();
    expect(row.getByRole("button", { name: "Ansehen" })).toBeTruthy();
    expect(same.getByText("Genau derselbe Stand wie jetzt.")).toBeTruthy();
  });

  it("shows the repairs and the legacy tags of an old backup, and restores those tags as groups", async () => {
    const legacy = { version: 2, contacts: [{ ...anna, tags: ["Chor", "Nachbarn"] }, { ...dora, archived: "ja" }], groups: [], events: [] };
    writeBackup("2026-12-10", legacy);
    const user = openPanel();
    await screen.findAllByRole("listitem");

    const row = within(rowOf("10. Dezember"));
    await user.click(row.getByRole("button", { name: "Ansehen" }));
    expect(await row.findByText("2 Kontakte · 2 Gruppen · 0 Events")).toBeTruthy();
    expect(row.getByText("Beim Lesen korrigiert: 1 Datensatz repariert.")).toBeTruthy();
    expect(row.getByText("Aus der Zeit der Schlagworte: 2 davon werden beim Wiederherstellen zu Gruppen.")).toBeTruthy();

    await user.click(row.getByRole("button", { name: "Zurückholen" }));
    await user.click((await dialog()).getByRole("button", { name: "Zurückholen" }));
    expect(useDataStore.getState().db.groups.map((g) => g.name).sort()).toEqual(["Chor", "Nachbarn"]);
  });

  it("restores an older backup in the current form, its inline photo moved into a file, and leaves the backup as it was", async () => {
    const older = { version: 2, contacts: [{ ...anna, avatarDataUrl: "data:image/jpeg;base64,AQID" }], groups: [], events: [] };
    writeBackup("2026-12-10", older);
    const user = openPanel();
    await screen.findAllByRole("listitem");

    await user.click(within(rowOf("10. Dezember")).getByRole("button", { name: "Zurückholen" }));
    await user.click((await dialog()).getByRole("button", { name: "Zurückholen" }));
    await waitFor(() => expect(labels()).toEqual(["Sicherung vom 10. Dezember wiederhergestellt"]));

    const { db } = useDataStore.getState();
    expect(db.version).toBe(3);
    const [restored] = db.contacts;
    expect(restored).not.toHaveProperty("avatarDataUrl");
    expect([...mem.files.get(`avatars/${restored.avatarFile}`)!]).toEqual([1, 2, 3]);
    expect(JSON.parse(mem.readText("backups/auto-2026-12-10.json")!)).toEqual(older);
  });

  it("shows an unreadable backup's error in its row only, opens no question, and reads again after folding", async () => {
    writeBackup("2026-12-14", "{ halb");
    writeBackup("2026-12-13", current);
    const user = openPanel();
    await screen.findAllByRole("listitem");
    const row = within(rowOf("14. Dezember"));

    await user.click(row.getByRole("button", { name: "Zurückholen" }));
    const error = await row.findByRole("alert");
    expect(error.textContent).toMatch(/^Diese Sicherung ist nicht lesbar \(.*JSON.*\)\.$/);
    expect(error.querySelector("svg")).toBeTruthy();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(within(rowOf("13. Dezember")).queryByRole("alert")).toBeNull();

    await user.click(row.getByRole("button", { name: "Zuklappen" }));
    expect(row.queryByRole("alert")).toBeNull();
    mem.failOnce("read_file", "EIO", "backups/auto-2026-12-14.json");
    await user.click(row.getByRole("button", { name: "Ansehen" }));
    expect((await row.findByRole("alert")).textContent).toBe(
      `Diese Sicherung ist nicht lesbar („backups/auto-2026-12-14.json“ konnte nicht gelesen werden: ${osErrorText("EIO")}).`,
    );
    expect(useDataStore.getState().db).toBe(current);
  });

  it("asks before restoring, warns about contacts added since, and keeps the data on Abbrechen", async () => {
    writeBackup("2026-12-14", database({ contacts: [anna, ben] }));
    const user = openPanel();
    await screen.findAllByRole("listitem");

    await user.click(within(rowOf("14. Dezember")).getByRole("button", { name: "Zurückholen" }));
    const question = await dialog();
    expect(question.getByRole("heading").textContent).toBe("Diesen Stand zurückholen?");
    expect(question.getByText("Montag, 14. Dezember 2026").tagName).toBe("STRONG");
    expect(question.getByText(/^Die App ersetzt/).textContent).toBe(
      "Die App ersetzt den jetzigen Stand durch den vom Montag, 14. Dezember 2026 — 2 Kontakte · 0 Gruppen · 0 Events.",
    );
    expect(question.getByText("Enthält 1 Kontakt, der seither dazugekommen ist.")).toBeTruthy();
    expect(question.getByText("Achtung: Kontakte, die seither dazugekommen sind, sind danach nicht mehr da.")).toBeTruthy();

    await user.click(question.getByRole("button", { name: "Abbrechen" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    await user.click(within(rowOf("14. Dezember")).getByRole("button", { name: "Zurückholen" }));
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(useDataStore.getState().db).toBe(current);
    expect(labels()).toEqual([]);
  });

  it("restores a backup as a recorded change, reports it, and the undo toast takes it back", async () => {
    const backup = database({ contacts: [anna, ben, cara, dora], groups: [group("g1", "Familie", ["anna", "dora"])] });
    writeBackup("2026-12-01", backup);
    const user = openPanel();
    await screen.findAllByRole("listitem");

    await user.click(within(rowOf("1. Dezember")).getByRole("button", { name: "Zurückholen" }));
    expect((await dialog()).queryByText(/^Achtung/)).toBeNull();
    expect((await dialog()).getByText("Enthält 1 Kontakt, den es jetzt nicht mehr gibt.")).toBeTruthy();
    await user.click((await dialog()).getByRole("button", { name: "Zurückholen" }));

    expect(screen.queryByRole("dialog")).toBeNull();
    expect(useDataStore.getState().db).toEqual(backup);
    expect(labels()).toEqual(["Sicherung vom 1. Dezember wiederhergestellt"]);
    expect(screen.getByText("Stand vom 1. Dezember ist wieder da (4 Kontakte · 1 Gruppe · 0 Events).")).toBeTruthy();

    const toast = (await screen.findByText("Sicherung vom 1. Dezember wiederhergestellt", { selector: '[role="status"] span' })).closest('[role="status"]') as HTMLElement;
    await user.click(within(toast).getByRole("button", { name: "Rückgängig" }));
    expect(useDataStore.getState().db).toEqual(current);
    // The message stays until the panel goes.
    expect(screen.getByText(/^Stand vom 1\. Dezember ist wieder da/)).toBeTruthy();
  });

  it("reads the file again for the restore, while an open preview keeps what it showed", async () => {
    writeBackup("2026-12-14", database({ contacts: [anna] }));
    const user = openPanel();
    await screen.findAllByRole("listitem");
    const row = within(rowOf("14. Dezember"));
    await user.click(row.getByRole("button", { name: "Ansehen" }));
    await row.findByText("1 Kontakt · 0 Gruppen · 0 Events");

    writeBackup("2026-12-14", database({ contacts: [anna, ben, cara, dora] }));
    await user.click(row.getByRole("button", { name: "Zurückholen" }));
    expect((await dialog()).getByText(/^Die App ersetzt/).textContent).toContain("— 4 Kontakte · 0 Gruppen · 0 Events.");
    expect(row.getByText("1 Kontakt · 0 Gruppen · 0 Events")).toBeTruthy();
  });

  it("disables only the row being read, and an earlier read that ends later leaves the newer mark", async () => {
    writeBackup("2026-12-14", current);
    writeBackup("2026-12-13", current);
    const held = new Map<string, () => void>();
    const gated: Transport = async (command, args, body, options) => {
      const path = String(args.path ?? "");
      if ((command === "plugin:fs|read_file" || command === "plugin:fs|read_text_file") && path.startsWith("backups/")) {
        await new Promise<void>((release) => held.set(path, release));
      }
      return mem.transport(command, args, body, options);
    };
    setTransport(gated);
    try {
      const user = openPanel();
      await screen.findAllByRole("listitem");
      const first = within(rowOf("14. Dezember"));
      const second = within(rowOf("13. Dezember"));
      const buttonsOf = (row: typeof first) => row.getAllByRole("button").map((button) => (button as HTMLButtonElement).disabled);

      await user.click(first.getByRole("button", { name: "Ansehen" }));
      expect(buttonsOf(first)).toEqual([true, true]);
      expect(buttonsOf(second)).toEqual([false, false]);

      await user.click(second.getByRole("button", { name: "Ansehen" }));
      expect(buttonsOf(first)).toEqual([false, false]);
      expect(buttonsOf(second)).toEqual([true, true]);

      await act(async () => held.get("backups/auto-2026-12-14.json")!());
      await first.findByText("Genau derselbe Stand wie jetzt.");
      expect(buttonsOf(second)).toEqual([true, true]);

      await act(async () => held.get("backups/auto-2026-12-13.json")!());
      await second.findByText("Genau derselbe Stand wie jetzt.");
      await waitFor(() => expect(buttonsOf(second)).toEqual([false, false]));
    } finally {
      mem.install();
    }
  });
});
