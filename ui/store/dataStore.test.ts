import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { contact, database, deepFreeze } from "../model/testing/records";
import { addressBook, anna, ben, fields } from "./testing/fixtures";
import { frameWaitMs } from "./afterFrame";
import { slowMachineWait } from "../testing/slowMachine";
import { freshStore, type FreshStore } from "./testing/freshStore";

let t: FreshStore;
let consoleLines: string[];

beforeEach(async () => {
  consoleLines = [];
  vi.spyOn(console, "error").mockImplementation((...parts: unknown[]) => {
    consoleLines.push(parts.map((p) => (p instanceof Error ? p.message : String(p))).join(" "));
  });
  t = await freshStore("2026-05-04T10:00:00.000Z");
});
afterEach(async () => {
  await vi.runOnlyPendingTimersAsync();
  await t.close();
});

const start = addressBook;

describe("start", () => {
  it("loads the database without notices and takes the day's backup", async () => {
    t.mem.writeText("data.json", JSON.stringify(start()));
    await t.state().init();
    expect(t.state()).toMatchObject({ loaded: true, loading: false, error: null, notice: null });
    expect(t.state().db.contacts.map((c) => c.id)).toEqual(["anna", "ben"]);
    // Once the first page has been drawn.
    expect(t.mem.list("backups")).toEqual([]);
    await vi.advanceTimersByTimeAsync(frameWaitMs);
    expect(t.mem.list("backups")).toContain("auto-2026-05-04.json");
  });

  it("has the views prepare the loaded book before it shows, also when a preparation fails", async () => {
    t.mem.writeText("data.json", JSON.stringify(start()));
    const { prepareEachBook } = await import("./changeSteps");
    const seen: [string[], boolean][] = [];
    prepareEachBook(async (db) => {
      seen.push([db.contacts.map((c) => c.id), t.state().loaded]);
      throw new Error("kaputt");
    });
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    await t.state().init();
    expect(seen).toEqual([[["anna", "ben"], false]]);
    expect(t.state()).toMatchObject({ loaded: true, error: null });
    expect(logged).toHaveBeenCalledTimes(1);
    logged.mockRestore();
  });

  it.each([
    ["written", () => {}, ["auto-2026-05-04.json"]],
    ["failed", () => t.mem.failOnce("rename", "ENOSPC", "backups/tagesbackup.tmp"), []],
  ])("tells when the start's backup has ended, %s", async (_case, arrange, backups) => {
    t.mem.writeText("data.json", JSON.stringify(start()));
    arrange();
    // What "backups" holds at each word that the backup has ended.
    const seen: string[][] = [];
    t.useStartBackup.subscribe((state) => seen.push([`${state.ended}`, ...t.mem.list("backups")]));
    await t.state().init();
    await vi.advanceTimersByTimeAsync(frameWaitMs);
    await vi.waitFor(() => expect(seen).toEqual([["1", ...backups]]), slowMachineWait);
  });

  it("reads the photos once the first page has been drawn", async () => {
    t.mem.writeText("data.json", JSON.stringify(database({ contacts: [contact("a", { avatarFile: "a.jpg" }), contact("b", { avatarFile: "b.jpg" })] })));
    t.mem.writeText("avatars/a.jpg", "jpg");
    await t.state().init();
    expect(t.state().loaded).toBe(true);
    expect(t.state().avatarUrls.size).toBe(0);
    await vi.advanceTimersByTimeAsync(frameWaitMs);
    expect([...t.state().avatarUrls.keys()]).toEqual(["a"]);
    expect(t.state().avatarUrls.get("a")).toMatch(/^blob:/);
  });

  it("does nothing when called again", async () => {
    t.mem.writeText("data.json", JSON.stringify(start()));
    await Promise.all([t.state().init(), t.state().init()]);
    await t.state().init();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(t.mem.calls.filter((call) => call.command.startsWith("read") && call.args.path === "data.json")).toHaveLength(1);
  });

  it.each([
    {
      name: "a recovery from the copy with two repaired records",
      files: {
        "data.json": "{kaputt",
        "data.json.bak": JSON.stringify(
          database({ contacts: [contact("a", { archived: "nein" as never }), contact("b", { archived: 1 as never })] }),
        ),
      },
      notice:
        "Die Datendatei war beschädigt. Deine Daten wurden automatisch aus der Sicherung wiederhergestellt (data.json.bak). Beim Einlesen wurden Unstimmigkeiten korrigiert: 2 Datensätze repariert.",
    },
    {
      name: "five converted tags",
      files: {
        "data.json": JSON.stringify({
          version: 2,
          contacts: [{ ...contact("a"), tags: ["Chor", "Nachbarn", "Kunden", "Presse", "Schule"] }],
          groups: [],
          events: [],
        }),
      },
      notice:
        "Aus deinen 5 Schlagworten sind Gruppen geworden — Schlagworte und Gruppen sind jetzt dasselbe. Du findest sie unter „Gruppen“.",
    },
    {
      name: "one converted tag",
      files: { "data.json": JSON.stringify({ version: 2, contacts: [{ ...contact("a"), tags: ["Chor"] }], groups: [], events: [] }) },
      notice:
        "Aus deinem Schlagwort ist eine Gruppe geworden — Schlagworte und Gruppen sind jetzt dasselbe. Du findest sie unter „Gruppen“.",
    },
  ])("shows the notice of $name", async ({ files, notice }) => {
    for (const [path, text] of Object.entries(files)) t.mem.writeText(path, text);
    await t.state().init();
    expect(t.state().notice).toBe(notice);
    t.state().dismissNotice();
    expect(t.state().notice).toBeNull();
  });

  it.each([
    {
      name: "a repair",
      files: { "data.json": JSON.stringify(database({ contacts: [contact("a", { archived: "ja" as never })] })) },
      notice: "Beim Einlesen wurden Unstimmigkeiten korrigiert: 1 Datensatz repariert.",
    },
    {
      name: "a recovery from the copy",
      files: { "data.json": "{kaputt", "data.json.bak": JSON.stringify(database({ contacts: [contact("a")] })) },
      notice: "Die Datendatei war beschädigt. Deine Daten wurden automatisch aus der Sicherung wiederhergestellt (data.json.bak).",
    },
  ])("shows the book of $name on a full disk, with the save banner, until a retry saves it", async ({ files, notice }) => {
    for (const [path, text] of Object.entries(files)) t.mem.writeText(path, text);
    const full = t.mem.failWhen((call) => (/^(write|copy|rename)/.test(call.command) ? "ENOSPC" : undefined));
    const saveAttempts = () => t.mem.calls.filter((call) => call.args.path === "data.json.tmp" && call.command === "write_file").length;

    await t.state().init();
    expect(t.state()).toMatchObject({ loaded: true, error: null, notice, saveError: null });
    expect(t.state().db.contacts.map((c) => [c.id, c.archived])).toEqual([["a", false]]);
    await vi.advanceTimersByTimeAsync(400);
    expect(t.state().saveError).toBe("„data.json.tmp“ konnte nicht geschrieben werden: No space left on device (os error 28)");
    expect(saveAttempts()).toBe(1);
    await vi.advanceTimersByTimeAsync(2000);
    expect(saveAttempts()).toBe(2);
    expect(t.mem.readText("data.json")).toBe(files["data.json"]);
    expect(t.mem.readText("data.json.bak")).toBe(files["data.json.bak"]);

    full();
    await vi.advanceTimersByTimeAsync(2000);
    expect(t.state().saveError).toBeNull();
    expect(t.savedDb()).toEqual(t.state().db);
  });

  it("keeps the good copy of a recovery while a save cannot put data.json in place, also for a later change", async () => {
    const good = JSON.stringify(database({ contacts: [contact("a")] }));
    t.mem.writeText("data.json", "{kaputt");
    t.mem.writeText("data.json.bak", good);
    const stuck = t.mem.failWhen((call) => (call.command === "rename" && call.args.newPath === "data.json" ? "EIO" : undefined));
    await t.state().init();
    await vi.advanceTimersByTimeAsync(400);
    t.state().deleteContact("a");
    await vi.advanceTimersByTimeAsync(2000);
    expect(t.state().saveError).toMatch(/os error 5/);
    expect(t.mem.readText("data.json.bak")).toBe(good);
    stuck();
    await vi.advanceTimersByTimeAsync(2000);
    expect([t.savedDb()?.contacts, t.mem.readText("data.json.bak")]).toEqual([[], "{kaputt"]);
  });

  it("ends a failed load in the error, with no backup and no photo removed", async () => {
    t.mem.writeText("data.json", "{kaputt");
    t.mem.writeText("avatars/stray.jpg", "x");
    await t.state().init();
    expect(t.state()).toMatchObject({ loaded: false, loading: false });
    expect(t.state().error).toMatch(/^Die Datendatei ist beschädigt und keine Sicherung konnte gelesen werden/);
    expect(t.state().db).toEqual(database());
    await vi.advanceTimersByTimeAsync(20_000);
    expect(t.mem.list("backups")).toEqual([]);
    expect(t.mem.list("avatars")).toEqual(["stray.jpg"]);
  });
});

describe("a full disk", () => {
  const noSpace = "No space left on device (os error 28)";
  const oldLog = (entries: number, bytes: number) =>
    Array.from({ length: entries }, (_, i) => {
      const entry = { id: `old${i}`, at: "2026-05-01T00:00:00.000Z", label: `alt ${i}`, changes: [] as never[] };
      return { ...entry, label: entry.label + "x".repeat(bytes - JSON.stringify(entry).length - 1) };
    });

  it.each([
    { name: "an append", log: oldLog(2, 200), failed: "„history.jsonl“" },
    // 20 MiB less 120 bytes: the change's entry takes the log past its limit.
    { name: "a trim", log: oldLog(10, 2_097_140), failed: "„history.jsonl.tmp“" },
  ])("keeps the history's entry through $name that fails, and writes it and the day's backup after the next successful save", async ({ log, failed }) => {
    const book = start();
    t.mem.writeText("data.json", JSON.stringify(book));
    t.mem.writeText("history.jsonl", log.map((entry) => JSON.stringify(entry) + "\n").join(""));
    t.mem.addDir("backups");
    const free = t.mem.fillDisk(0);
    await t.state().init();
    await vi.advanceTimersByTimeAsync(frameWaitMs);
    await vi.waitFor(() => expect(t.useStartBackup.getState().failed).toBe(`„backups/tagesbackup.tmp“ konnte nicht geschrieben werden: ${noSpace}`), slowMachineWait);
    await vi.waitFor(() => expect(t.useHistoryStore.getState().ready).toBe(true), slowMachineWait);

    t.state().createContact(fields("Voll1"));
    await vi.advanceTimersByTimeAsync(400);
    await t.historyWritten();
    expect(t.state().saveError).toBe(`„data.json.tmp“ konnte nicht geschrieben werden: ${noSpace}`);
    expect(t.useHistoryStore.getState().unwritten?.error).toBe(`${failed} konnte nicht geschrieben werden: ${noSpace}`);

    free();
    await vi.advanceTimersByTimeAsync(2000);
    expect(t.state().saveError).toBeNull();
    await t.historyWritten();
    await vi.waitFor(() => expect(t.useStartBackup.getState().failed).toBeNull(), slowMachineWait);

    const written = (t.mem.readText("history.jsonl") ?? "").split("\n").filter((line) => line !== "");
    expect(written.filter((line) => line.includes("„Voll1“ angelegt"))).toHaveLength(1);
    expect(written.map((line) => (JSON.parse(line) as { id: string }).id)).toEqual(
      t.useHistoryStore.getState().entries.map((entry) => entry.id).reverse(),
    );
    expect(t.mem.files.get("history.jsonl")!.length).toBeLessThanOrEqual(20 * 1024 * 1024);
    expect(t.useHistoryStore.getState().unwritten).toBeNull();
    // The day's copy is the book of the start.
    expect(JSON.parse(t.mem.readText("backups/auto-2026-05-04.json") ?? "null")).toEqual(book);
    expect(t.mem.list("")).not.toContain("history.jsonl.tmp");
    expect(t.mem.list("backups")).toEqual(["auto-2026-05-04.json"]);
  });

  it("gives up the day's backup that failed once its day is over, and writes no other day's copy from the start's book", async () => {
    t.mem.writeText("data.json", JSON.stringify(start()));
    t.mem.addDir("backups");
    const free = t.mem.fillDisk(0);
    await t.state().init();
    await vi.advanceTimersByTimeAsync(frameWaitMs);
    await vi.waitFor(() => expect(t.useStartBackup.getState().failed).not.toBeNull(), slowMachineWait);
    vi.setSystemTime(new Date("2026-05-05T10:00:00.000Z"));
    free();
    t.state().createContact(fields("Morgen"));
    await vi.advanceTimersByTimeAsync(400);
    expect(t.savedDb()?.contacts.map((c) => c.firstName)).toContain("Morgen");
    expect(t.useStartBackup.getState().failed).toBeNull();
    expect(t.mem.list("backups")).toEqual([]);
  });
});

describe("photo clean-up", () => {
  /** c1 keeps its photo; "h.jpg" is named only by the log. */
  async function startWithPhotos(): Promise<void> {
    const log = {
      id: "h1",
      at: "2026-01-01T00:00:00.000Z",
      label: "Foto von „x“ entfernt",
      changes: [{ kind: "contact", id: "x", before: contact("x", { avatarFile: "h.jpg" }), after: contact("x") }],
    };
    t.mem.writeText("history.jsonl", JSON.stringify(log) + "\n");
    t.mem.writeText(
      "data.json",
      JSON.stringify(
        database({
          contacts: [
            contact("c1", { avatarFile: "c1.jpg" }),
            contact("c2", { avatarFile: "c2.jpg" }),
            contact("c3", { avatarFile: "c3.jpg" }),
          ],
        }),
      ),
    );
    for (const name of ["c1.jpg", "c2.jpg", "c3.jpg", "h.jpg", "orphan.jpg"]) t.mem.writeText(`avatars/${name}`, name);
    longUnnamed(["c1.jpg", "c2.jpg", "c3.jpg", "h.jpg", "orphan.jpg"]);
    await t.state().init();
    // The history is read once the first page has been drawn.
    await vi.advanceTimersByTimeAsync(frameWaitMs);
  }

  /** Files that an earlier clean-up found unnamed 31 days ago, past the 30
   * days after which an unnamed file goes. */
  function longUnnamed(names: string[]): void {
    const since = new Date(Date.now() - 31 * 86_400_000).toISOString();
    t.mem.writeText("unnamed-photos.json", JSON.stringify({ version: 1, photos: names.map((file) => ({ file, since })) }));
  }

  it("keeps the photos of a daily backup and of a history entry kept only as counts", async () => {
    const counted = { id: "h1", at: "2026-05-01T00:00:00.000Z", label: "Alle Daten gelöscht", changes: [], summary: { contacts: 12000, groups: 0, events: 0 }, avatarFiles: ["counted.jpg"] };
    t.mem.writeText("history.jsonl", JSON.stringify(counted) + "\n");
    t.mem.writeText("data.json", JSON.stringify(database({ contacts: [contact("c1", { avatarFile: "c1.jpg" })] })));
    t.mem.writeText("backups/auto-2026-05-03.json", JSON.stringify(database({ contacts: [contact("gone", { avatarFile: "gone.jpg" })] }), null, 2));
    const files = ["c1.jpg", "counted.jpg", "gone.jpg", "orphan.jpg"];
    for (const name of files) t.mem.writeText(`avatars/${name}`, name);
    longUnnamed(files);
    await t.state().init();
    await vi.advanceTimersByTimeAsync(frameWaitMs);
    await vi.waitFor(() => expect(t.mem.list("avatars")).not.toContain("orphan.jpg"), slowMachineWait);
    expect(t.mem.list("avatars")).toEqual(["c1.jpg", "counted.jpg", "gone.jpg"]);
  });

  it("keeps a photo that nothing names for 30 days after it was first found so", async () => {
    t.mem.writeText("data.json", JSON.stringify(database()));
    t.mem.writeText("avatars/exported.jpg", "x");
    await t.state().init();
    await vi.advanceTimersByTimeAsync(frameWaitMs);
    await vi.waitFor(() => expect(t.mem.readText("unnamed-photos.json")).toContain("exported.jpg"), slowMachineWait);
    expect(t.mem.list("avatars")).toEqual(["exported.jpg"]);
  });

  it("is skipped when a daily backup cannot be read", async () => {
    t.mem.writeText("data.json", JSON.stringify(database()));
    t.mem.writeText("backups/auto-2026-05-03.json", "{}");
    t.mem.writeText("avatars/orphan.jpg", "x");
    longUnnamed(["orphan.jpg"]);
    t.mem.failWhen((call) => (call.command === "read_text_file" && call.args.path === "backups/auto-2026-05-03.json" ? "EIO" : undefined));
    await t.state().init();
    await vi.advanceTimersByTimeAsync(frameWaitMs);
    await vi.waitFor(() => expect(consoleLines.some((line) => line.startsWith("Aufräumen der Bilder übersprungen:"))).toBe(true), slowMachineWait);
    expect(t.mem.list("avatars")).toEqual(["orphan.jpg"]);
  });

  it("removes only what neither a contact, the log, the undo slot nor a state of this run names", async () => {
    await startWithPhotos();
    const record = t.useHistoryStore.getState().record;
    t.useHistoryStore.setState({
      record: () => {
        throw new Error("Verlauf voll");
      },
    });
    // While the history cannot take a change, two restores each bring back
    // a contact whose photo no save of this run made: "w" is saved and then
    // loses its photo, so only a state this run wrote names "w.jpg"; "r" is
    // deleted again before any save, so only the undo slot names "r.jpg".
    // c2's photo is removed; the day's backup still names it.
    const withContact = (id: string) => {
      const { db } = t.state();
      return { ...db, contacts: [...db.contacts, contact(id, { avatarFile: `${id}.jpg` })] };
    };
    t.mem.writeText("avatars/w.jpg", "w.jpg");
    t.mem.writeText("avatars/r.jpg", "r.jpg");
    longUnnamed(["c1.jpg", "c2.jpg", "c3.jpg", "h.jpg", "orphan.jpg", "w.jpg", "r.jpg"]);
    await t.state().setContactAvatar("c2", null);
    await t.state().replaceAll(withContact("w"), "Backup wiederhergestellt");
    await vi.advanceTimersByTimeAsync(400);
    expect(t.savedDb()?.contacts.map((c) => c.avatarFile)).toContain("w.jpg");
    await t.state().setContactAvatar("w", null);
    await t.state().replaceAll(withContact("r"), "Backup wiederhergestellt");
    t.state().deleteContact("r");
    t.useHistoryStore.setState({ record });

    await vi.advanceTimersByTimeAsync(4599);
    expect(t.mem.list("avatars")).toHaveLength(7);
    await vi.advanceTimersByTimeAsync(1);
    await vi.advanceTimersByTimeAsync(0);
    expect(t.mem.list("avatars")).toEqual(["c1.jpg", "c2.jpg", "c3.jpg", "h.jpg", "r.jpg", "w.jpg"]);
  });

  it("is skipped when the log could not be read", async () => {
    t.mem.failWhen((call) => (call.command === "read_text_file" && call.args.path === "history.jsonl" ? "EIO" : undefined));
    await startWithPhotos();
    await vi.advanceTimersByTimeAsync(20_000);
    expect(t.mem.list("avatars")).toHaveLength(5);
    expect(consoleLines).toContain("Aufräumen der Bilder übersprungen: Der Verlauf konnte nicht gelesen werden.");
  });
});

describe("autosave", () => {
  it("saves the newest state 400 ms after the last change and clears the banner after a failed save", async () => {
    t.loadedWith(start());
    t.mem.failOnce("write_file", "ENOSPC");
    t.state().updateContact("anna", fields("Anne", "Berg"));
    await vi.advanceTimersByTimeAsync(400);
    expect(t.state().saveError).toBe("„data.json.tmp“ konnte nicht geschrieben werden: No space left on device (os error 28)");
    expect(consoleLines[0]).toMatch(/^Speichern fehlgeschlagen: /);
    await expect(t.flushSave()).resolves.toBe(true);
    expect(t.state().saveError).toBeNull();
    expect(t.savedDb()?.contacts[0].firstName).toBe("Anne");
  });

  it("keeps a change that the history cannot take, saves it and shows the failure as the history's", async () => {
    t.loadedWith(start());
    t.useHistoryStore.setState({
      record: () => {
        throw new Error("Verlauf voll");
      },
    });
    t.state().deleteContact("anna");
    expect(t.state().db.contacts.map((c) => c.id)).toEqual(["ben"]);
    expect(t.state().undo?.label).toBe("„Anna Berg“ gelöscht");
    expect(t.useHistoryStore.getState().error).toBe("Verlauf voll");
    await vi.advanceTimersByTimeAsync(400);
    expect(t.savedDb()?.contacts.map((c) => c.id)).toEqual(["ben"]);
  });
});

describe("the undo slot", () => {
  it("offers the destructive change for 15 seconds and leaves it through plain changes", async () => {
    t.loadedWith(start());
    t.state().deleteContact("anna");
    expect(t.state().undo).toMatchObject({ label: "„Anna Berg“ gelöscht", db: start(), expiresAt: Date.parse("2026-05-04T10:00:15.000Z") });
    t.state().updateContact("ben", fields("Benedikt", "Kurz"));
    expect(t.state().undo?.label).toBe("„Anna Berg“ gelöscht");

    t.state().performUndo();
    expect(t.state().db).toEqual(start());
    expect(t.state().undo).toBeNull();
    expect(t.labels()).toEqual(["„Anna Berg“ gelöscht", "„Ben Kurz“ bearbeitet", "Zurückgenommen: „Anna Berg“ gelöscht"]);
    const undoEntry = t.useHistoryStore.getState().entries[0];
    expect(undoEntry.changes.map((c) => `${c.kind} ${c.id}`).sort()).toEqual(["contact anna", "contact ben", "event e1", "group g1", "group g2"]);

    t.state().performUndo();
    expect(t.labels()).toHaveLength(3);
  });

  it("is replaced by the next destructive change", () => {
    t.loadedWith(start());
    t.state().deleteContact("anna");
    const between = t.state().db;
    t.state().deleteGroup("g2");
    expect(t.state().undo?.label).toBe("Gruppe „Verein“ gelöscht");
    t.state().performUndo();
    expect(t.state().db).toBe(between);
  });

  it.each([
    ["deleting it again", (s: FreshStore) => s.state().deleteContact("anna")],
    ["deleting an unknown contact", (s: FreshStore) => s.state().deleteContact("nobody")],
    ["merging unknown contacts", (s: FreshStore) => s.state().mergeContacts("ben", ["nobody"])],
    ["replacing everything by the same", (s: FreshStore) => s.state().replaceAll(s.state().db, "Backup wiederhergestellt")],
  ])("stays with the first delete after %s, which changes nothing", (_, run) => {
    t.loadedWith(start());
    t.state().deleteContact("anna");
    const slot = t.state().undo;
    run(t);
    expect(t.state().undo).toBe(slot);
    expect(t.labels()).toEqual(["„Anna Berg“ gelöscht"]);
  });

  it("is emptied by dismissUndo", () => {
    t.loadedWith(start());
    t.state().deleteEvent("e1");
    t.state().dismissUndo();
    t.state().performUndo();
    expect(t.state().db.events).toEqual([]);
  });
});

describe("photo URLs of whole-database changes", () => {
  it("follow a replacement and its undo", async () => {
    t.mem.writeText("avatars/ben.jpg", "jpg");
    const withPhoto = deepFreeze(database({ contacts: [anna, { ...ben, avatarFile: "ben.jpg" }] }));
    t.loadedWith(database({ contacts: [anna] }));
    t.state().replaceAll(withPhoto, "Backup wiederhergestellt");
    await vi.advanceTimersByTimeAsync(0);
    expect(t.state().avatarUrls.get("ben")).toMatch(/^blob:/);

    const revoke = vi.spyOn(URL, "revokeObjectURL");
    const url = t.state().avatarUrls.get("ben");
    t.state().performUndo();
    expect(t.state().avatarUrls.has("ben")).toBe(false);
    expect(revoke).toHaveBeenCalledWith(url);
  });
});
