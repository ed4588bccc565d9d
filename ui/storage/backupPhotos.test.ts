import { beforeEach, describe, expect, it, vi } from "vitest";
import { contact, database } from "../model/testing/records";
import { dailyBackupPhotoNames, photoNamesInText } from "./backupPhotos";
import { writeDailyBackup } from "./dailyBackups";
import { captureConsoleErrors, storageFsPerTest } from "./testing/storageFs";

const fsx = storageFsPerTest();

const pause = () => Promise.resolve();

describe("photoNamesInText", () => {
  it.each([
    ["the indented form", JSON.stringify(database({ contacts: [contact("a", { avatarFile: "a-1.jpg" })] }), null, 2), ["a-1.jpg"]],
    ["the compact form, each name once", JSON.stringify(database({ contacts: [contact("a", { avatarFile: "x.jpg" }), contact("b", { avatarFile: "x.jpg" })] })), ["x.jpg"]],
    ["an escaped name", '{"avatarFile" :\n "a\\u00e4\\"b.jpg"}', ['aä"b.jpg']],
    ["the key's words inside a text", JSON.stringify({ notes: '"avatarFile": "fake.jpg"', list: ["avatarFile", "x"] }), []],
    ["a value that is no text, or empty", '{"avatarFile": 42, "b": {"avatarFile": null}, "c": {"avatarFile": ""}}', []],
    ["a text too long for a file name", JSON.stringify({ avatarFile: "x".repeat(10_000) }), []],
    ["a file cut off in the name", '{"contacts":[{"avatarFile": "a.j', []],
  ])("finds the names of %s", async (_case, text, names) => {
    expect(await photoNamesInText(text, pause)).toEqual(names);
  });

  it("gives the page its turn between slices of its scan", async () => {
    const contacts = Array.from({ length: 100 }, (_, i) => contact(`c${i}`, { avatarFile: `c${i}.jpg` }));
    // Each look at the clock finds a millisecond gone.
    let clock = 0;
    vi.spyOn(performance, "now").mockImplementation(() => clock++);
    const spy = vi.fn(pause);
    const names = await photoNamesInText(JSON.stringify(database({ contacts }), null, 2), spy);
    vi.restoreAllMocks();
    expect(names).toHaveLength(100);
    expect(spy.mock.calls.length).toBeGreaterThanOrEqual(10);
  });
});

describe("dailyBackupPhotoNames", () => {
  const backup = (...photos: string[]) => JSON.stringify(database({ contacts: photos.map((p, i) => contact(`c${i}`, { avatarFile: p })) }), null, 2);
  const reads = () => fsx().log().filter((line) => line.startsWith("read_text_file backups/"));

  beforeEach(() => {
    fsx().mem.writeText("backups/auto-2025-03-13.json", backup("a.jpg"));
    fsx().mem.writeText("backups/auto-2025-03-14.json", backup("b.jpg", "c.jpg"));
  });

  it("reads each backup once, and again only when its size has changed; a removed one leaves the cache", async () => {
    expect([...(await dailyBackupPhotoNames())].sort()).toEqual(["a.jpg", "b.jpg", "c.jpg"]);
    expect(reads()).toHaveLength(2);

    fsx().mem.calls.length = 0;
    expect([...(await dailyBackupPhotoNames())].sort()).toEqual(["a.jpg", "b.jpg", "c.jpg"]);
    expect([reads(), fsx().changes()]).toEqual([[], []]);

    fsx().mem.writeText("backups/auto-2025-03-14.json", backup("d.jpg"));
    fsx().mem.files.delete("backups/auto-2025-03-13.json");
    expect([...(await dailyBackupPhotoNames())]).toEqual(["d.jpg"]);
    expect(reads()).toEqual(["read_text_file backups/auto-2025-03-14.json"]);
    const cache = JSON.parse(fsx().mem.readText("backup-photos.json")!);
    expect([cache.names, cache.backups.map((entry: { file: string }) => entry.file)]).toEqual([["d.jpg"], ["auto-2025-03-14.json"]]);
  });

  it("keeps each name once in its file, however many backups name it", async () => {
    fsx().mem.writeText("backups/auto-2025-03-12.json", backup("b.jpg", "a.jpg"));
    await dailyBackupPhotoNames();
    const cache = JSON.parse(fsx().mem.readText("backup-photos.json")!);
    expect(cache.names.sort()).toEqual(["a.jpg", "b.jpg", "c.jpg"]);
    fsx().mem.calls.length = 0;
    expect([...(await dailyBackupPhotoNames())].sort()).toEqual(["a.jpg", "b.jpg", "c.jpg"]);
    expect(reads()).toEqual([]);
  });

  const sizeOf = (name: string) => fsx().mem.files.get(`backups/${name}`)!.length;
  it.each([
    ["no JSON", () => "{"],
    ["the wrong shape", () => '{"names":["a.jpg"],"backups":{"auto-2025-03-13.json":"AQ=="}}'],
    [
      "bitsets that do not fit the table",
      () =>
        JSON.stringify({
          names: ["a.jpg"],
          backups: [
            { file: "auto-2025-03-13.json", size: sizeOf("auto-2025-03-13.json"), photos: btoa("\x01\x00") },
            { file: "auto-2025-03-14.json", size: sizeOf("auto-2025-03-14.json"), photos: btoa("\x02") },
          ],
        }),
    ],
  ])("reads every backup again when the cache holds %s", async (_case, text) => {
    captureConsoleErrors();
    fsx().mem.writeText("backup-photos.json", text());
    expect([...(await dailyBackupPhotoNames())].sort()).toEqual(["a.jpg", "b.jpg", "c.jpg"]);
    expect(reads()).toHaveLength(2);
  });

  it("fails when a backup cannot be read, and gives the names when only the cache cannot be written", async () => {
    const lines = captureConsoleErrors();
    fsx().mem.failOnce("read_text_file", "EIO", "backups/auto-2025-03-13.json");
    await expect(dailyBackupPhotoNames()).rejects.toMatch(/os error 5/);
    fsx().mem.failOnce("write_text_file", "ENOSPC", "backup-photos.json.tmp");
    expect((await dailyBackupPhotoNames()).size).toBe(3);
    expect(lines).toEqual([expect.stringMatching(/^Bildnamen der Sicherungen nicht gespeichert: .*os error 28/)]);
  });

  it("takes the names of the day's backup from the database it was written from", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2025, 2, 15, 9, 0));
    try {
      await writeDailyBackup(database({ contacts: [contact("t", { avatarFile: "today.jpg" })] }));
    } finally {
      vi.useRealTimers();
    }
    fsx().mem.calls.length = 0;
    expect([...(await dailyBackupPhotoNames())].sort()).toEqual(["a.jpg", "b.jpg", "c.jpg", "today.jpg"]);
    expect(reads()).toHaveLength(2);
    expect(reads()).not.toContain("read_text_file backups/auto-2025-03-15.json");
  });
});
