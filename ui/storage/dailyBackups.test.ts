import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { osErrorText } from "../bridge/testing/memoryFs";
import { contact, database } from "../model/testing/records";
import { listBackups, readBackup, writeDailyBackup } from "./dailyBackups";
import { captureConsoleErrors, storageFsPerTest } from "./testing/storageFs";

const fsx = storageFsPerTest();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(2025, 2, 31, 9, 0)); // Monday 2025-03-31, local time
});
afterEach(() => vi.useRealTimers());

const today = "backups/auto-2025-03-31.json";

function seedBackups(names: string[]): void {
  fsx().mem.addDir("backups");
  for (const name of names) fsx().mem.writeText(`backups/${name}`, JSON.stringify(database()));
}

describe("writeDailyBackup", () => {
  it("writes the day's copy indented by two blanks, once a day, and thins at every start", async () => {
    const db = database({ contacts: [contact("a")] });
    await writeDailyBackup(db);
    expect(fsx().mem.readText(today)).toBe(JSON.stringify(db, null, 2));
    expect(fsx().mem.readText(today)).toMatch(/^\{\n {2}"version": 3,\n {2}"contacts": \[\n {4}\{\n/);

    seedBackups(["auto-2025-03-10.json", "auto-2025-03-11.json"]);
    fsx().mem.calls.length = 0;
    await writeDailyBackup(database({ contacts: [contact("b")] }));
    expect(fsx().mem.readText(today)).toBe(JSON.stringify(db, null, 2));
    expect(fsx().changes()).toEqual(["remove backups/auto-2025-03-10.json"]);
  });

  it("removes what the thinning drops and leaves every other file of the folder", async () => {
    const days = Array.from({ length: 90 }, (_, i) => `auto-${new Date(Date.UTC(2025, 0, 1 + i)).toISOString().slice(0, 10)}.json`);
    seedBackups([...days, "auto-notes.json", "auto-2025-02-30.json", "vor-der-gruppen-umstellung.json"]);
    await writeDailyBackup(database());
    const left = fsx().mem.list("backups");
    expect(left).toHaveLength(22 + 3);
    expect(left).toEqual(expect.arrayContaining(["auto-notes.json", "auto-2025-02-30.json", "vor-der-gruppen-umstellung.json", "auto-2025-01-12.json"]));
    expect(left).not.toContain("auto-2025-01-13.json");
  });

  it.each([
    ["the write fails", () => fsx().mem.failOnce("write_file", "ENOSPC"), "„backups/tagesbackup.tmp“ konnte nicht geschrieben werden: " + osErrorText("ENOSPC")],
    ["the copy reads back wrong", () => (fsx().mem.alterBeforeReadBack = (_path, held) => held.subarray(1)), "Die geschriebene Datei stimmt nicht mit den Daten überein"],
    ["the rename fails", () => fsx().mem.failOnce("rename", "EIO"), "„backups/tagesbackup.tmp“ konnte nicht in „backups/auto-2025-03-31.json“ umbenannt werden"],
  ])("leaves no copy of the day, no temporary file and thins nothing when %s, and says so", async (_case, spoil, error) => {
    const lines = captureConsoleErrors();
    seedBackups(["auto-2025-03-10.json", "auto-2025-03-11.json"]);
    spoil();
    const failure = await writeDailyBackup(database());
    expect(String(failure?.error)).toContain(error);
    expect(lines).toEqual([expect.stringContaining("Tagesbackup fehlgeschlagen: " + error)]);
    expect(fsx().mem.list("backups")).toEqual(["auto-2025-03-10.json", "auto-2025-03-11.json"]);
  });

  it("reports the write's failure when the temporary file cannot be removed either", async () => {
    const lines = captureConsoleErrors();
    seedBackups([]);
    fsx().mem.failOnce("rename", "EIO");
    fsx().mem.failOnce("remove", "EACCES");
    await writeDailyBackup(database());
    expect(lines).toEqual([expect.stringContaining("Tagesbackup fehlgeschlagen: „backups/tagesbackup.tmp“ konnte nicht in")]);
  });

  it("replaces a leftover temporary file on the next run", async () => {
    seedBackups([]);
    fsx().mem.writeText("backups/tagesbackup.tmp", "{ halb");
    await writeDailyBackup(database());
    expect(fsx().mem.list("backups")).toEqual(["auto-2025-03-31.json"]);
  });

  it("stops at a failed removal and keeps the files it has not come to", async () => {
    const lines = captureConsoleErrors();
    // The thinning drops 03-10 (week of 03-11), then 03-08 (week of 03-09).
    seedBackups(["auto-2025-03-08.json", "auto-2025-03-09.json", "auto-2025-03-10.json", "auto-2025-03-11.json"]);
    fsx().mem.failOnce("remove", "EACCES");
    // The day's copy is there all the same.
    await expect(writeDailyBackup(database())).resolves.toBeNull();
    expect(lines).toEqual(["Tagesbackup fehlgeschlagen: „backups/auto-2025-03-10.json“ konnte nicht entfernt werden: " + osErrorText("EACCES")]);
    expect(fsx().mem.list("backups")).toContain("auto-2025-03-08.json");
  });
});

describe("listBackups", () => {
  it("lists daily backups with real dates only, newest first", async () => {
    seedBackups(["auto-2025-03-09.json", "auto-2025-03-30.json", "auto-2025-02-30.json", "auto-notes.json", "vor-der-gruppen-umstellung.json", "tagesbackup.tmp"]);
    fsx().mem.addDir("backups/auto-2025-03-31.json");
    expect(await listBackups()).toEqual([
      { file: "auto-2025-03-30.json", date: "2025-03-30" },
      { file: "auto-2025-03-09.json", date: "2025-03-09" },
    ]);
  });

  it("gives an empty list when the folder cannot be listed", async () => {
    seedBackups(["auto-2025-03-09.json"]);
    fsx().mem.failOnce("read_dir", "EACCES");
    expect(await listBackups()).toEqual([]);
  });
});

describe("readBackup", () => {
  it.each(["../data.json", "data.json", "auto-notes.json", "auto-2025-02-30.json", "vor-der-gruppen-umstellung.json", "auto-2025-03-14.json/../../data.json"])(
    "refuses %s without reading anything",
    async (name) => {
      await expect(readBackup(name)).rejects.toThrow(`„${name}“ ist keine automatische Sicherung.`);
      expect(fsx().mem.calls).toEqual([]);
    },
  );

  it("repairs the backup but keeps its version and inline photos, and writes nothing", async () => {
    fsx().mem.addDir("backups");
    const stored = { version: 2, contacts: [{ ...contact("a"), tags: ["Team"], avatarDataUrl: "data:image/jpeg;base64,AA==", archived: 1 }], groups: [], events: [] };
    fsx().mem.writeText("backups/auto-2025-03-14.json", JSON.stringify(stored, null, 2));
    const result = await readBackup("auto-2025-03-14.json");
    expect(result.db.version).toBe(2);
    expect(result.db.contacts[0].avatarDataUrl).toBe("data:image/jpeg;base64,AA==");
    expect(result.db.groups.map((g) => g.name)).toEqual(["Team"]);
    expect(result.repairs).toBe("1 Datensatz repariert");
    expect(result.tagsConverted).toBe(1);
    expect(fsx().changes()).toEqual([]);
  });

  it("fails with the host's text for a missing file", async () => {
    fsx().mem.addDir("backups");
    await expect(readBackup("auto-2025-03-14.json")).rejects.toBe(
      "„backups/auto-2025-03-14.json“ konnte nicht gelesen werden: " + osErrorText("ENOENT"),
    );
  });

  it.each([
    ["text that is not JSON", "{", SyntaxError],
    ["JSON of the wrong shape", '{"contacts":{}}', "Ungültiges Datenformat"],
  ])("fails for %s", async (_case, content, error) => {
    fsx().mem.addDir("backups");
    fsx().mem.writeText("backups/auto-2025-03-14.json", content);
    await expect(readBackup("auto-2025-03-14.json")).rejects.toThrow(error);
  });
});
