import { describe, expect, it } from "vitest";
import { osErrorText } from "../bridge/testing/memoryFs";
import { contact, database, group } from "../model/testing/records";
import { beginLoadingDatabase, loadDatabase, unreadableDataMessage, type LoadResult } from "./loadDatabase";
import { readDatabaseAhead } from "./readAhead";
import { saveDatabase, saveRecoveredDatabase } from "./saveDatabase";
import { captureConsoleErrors, storageFsPerTest } from "./testing/storageFs";

const fsx = storageFsPerTest();

const text = (contactId: string) => JSON.stringify(database({ contacts: [contact(contactId)] }));
const broken = '{"version":3,"contacts":[';

function seed(files: Record<string, string>): void {
  fsx().mem.addDir("backups");
  for (const [path, content] of Object.entries(files)) fsx().mem.writeText(path, content);
}

/** The load, then the save that the data store makes of what it gave. */
async function loadAndSave(): Promise<LoadResult> {
  const result = await loadDatabase();
  if (result.needsSave) await (result.source === "bak" ? saveRecoveredDatabase : saveDatabase)(result.db);
  return result;
}

describe("loadDatabase on a first start", () => {
  it("gives an empty database of version 3 to save, and its save makes no previous copy", async () => {
    const result = await loadAndSave();
    expect(result).toEqual({ db: database(), source: "fresh", repairs: null, tagsConverted: 0, needsSave: true });
    expect(fsx().mem.list("")).toEqual(["backups", "data.json"]);
    expect(JSON.parse(fsx().mem.readText("data.json")!)).toEqual(database());
  });
});

describe("loadDatabase of a good data.json", () => {
  it("loads a clean file of version 3 without any write", async () => {
    seed({ "data.json": text("a"), "data.json.bak": text("old") });
    const result = await loadDatabase();
    expect(result).toEqual({ db: database({ contacts: [contact("a")] }), source: "file", repairs: null, tagsConverted: 0, needsSave: false });
    expect(fsx().changes()).toEqual([]);
  });

  it("reports what the repair had to correct, and its save keeps the file as it was as the copy", async () => {
    const stored = database({ contacts: [{ ...contact("a"), archived: "true" as unknown as boolean }] });
    seed({ "data.json": JSON.stringify(stored) });
    const result = await loadAndSave();
    expect(result.repairs).toBe("1 Datensatz repariert");
    expect(JSON.parse(fsx().mem.readText("data.json")!)).toEqual(database({ contacts: [contact("a")] }));
    expect(JSON.parse(fsx().mem.readText("data.json.bak")!)).toEqual(stored);
  });
});

describe("loadDatabase of a stored birthday", () => {
  it.each([
    ["a day-first date becomes that day", "17.05.1980", "1980-05-17", null],
    ["an unreadable one is counted, and the load saves without it", "bald", undefined, "1 unlesbarer Geburtstag entfernt"],
  ])("%s", async (_case, birthday, read, repairs) => {
    seed({ "data.json": JSON.stringify(database({ contacts: [contact("a", { birthday })] })) });
    const result = await loadDatabase();
    expect(result.db.contacts[0].birthday).toBe(read);
    expect(result.repairs).toBe(repairs);
    expect(result.needsSave).toBe(repairs !== null);
  });
});

describe("loadDatabase falling back", () => {
  it.each([
    ["data.json is empty", { "data.json": "", "data.json.bak": text("bak") }, "bak", "data.json.bak", ["Datei data.json unlesbar: Unexpected end of JSON input"]],
    ["data.json is not JSON", { "data.json": broken, "data.json.bak": text("bak") }, "bak", "data.json.bak", ["Datei data.json unlesbar:"]],
    ["data.json is no database", { "data.json": "[]", "data.json.bak": text("bak") }, "bak", "data.json.bak", ["Datei data.json unlesbar: Ungültiges Datenformat"]],
    ["data.json is missing", { "data.json.bak": text("bak") }, "bak", "data.json.bak", []],
    [
      "only daily backups exist",
      { "backups/auto-2025-03-13.json": text("older"), "backups/auto-2025-03-14.json": text("newest") },
      "backup",
      "auto-2025-03-14.json",
      [],
    ],
    [
      "the newest backup is broken",
      { "data.json": broken, "data.json.bak": "{}", "backups/auto-2025-03-13.json": text("older"), "backups/auto-2025-03-14.json": broken },
      "backup",
      "auto-2025-03-13.json",
      ["Datei data.json unlesbar:", "Datei data.json.bak unlesbar: Ungültiges Datenformat", "Datei backups/auto-2025-03-14.json unlesbar:"],
    ],
    [
      "a stray undated name is present",
      { "backups/auto-2025-03-14.json": text("newest"), "backups/auto-notes.json": text("stray") },
      "backup",
      "auto-notes.json",
      [],
    ],
  ])("when %s", async (_case, files, source, recoveredFrom, logs) => {
    const lines = captureConsoleErrors();
    seed(files);
    const result = await loadAndSave();
    expect(result.source).toBe(source);
    expect(result.recoveredFrom).toBe(recoveredFrom);
    expect(lines.map((line, i) => line.slice(0, logs[i]?.length))).toEqual(logs);
    // What was recovered is written back to data.json, the replaced file kept as the copy.
    expect(fsx().mem.readText("data.json")).toBe(JSON.stringify(result.db));
    if ("data.json" in files) expect(fsx().mem.readText("data.json.bak")).toBe(files["data.json"]);
    expect(fsx().mem.list("").filter((name) => name.endsWith(".tmp"))).toEqual([]);
  });

  it.each([
    ["data.json is unreadable and nothing else exists", { "data.json": broken }],
    ["every candidate is unreadable", { "data.json": broken, "data.json.bak": "", "backups/auto-2025-03-14.json": "null" }],
    ["only a broken copy exists", { "data.json.bak": broken }],
  ])("fails with the long German text and writes nothing when %s", async (_case, files) => {
    captureConsoleErrors();
    seed(files);
    await expect(loadDatabase()).rejects.toThrow(unreadableDataMessage);
    expect(fsx().changes()).toEqual([]);
  });

});

describe("loadDatabase on a full disk", () => {
  const legacy = JSON.stringify({
    version: 2,
    contacts: [{ ...contact("a"), tags: ["Team"], avatarDataUrl: "data:image/jpeg;base64,AAEC" }],
    groups: [],
    events: [],
  });
  it.each([
    ["a first start", {}, "fresh"],
    ["a repair", { "data.json": JSON.stringify(database({ contacts: [contact("a", { archived: 1 as never })] })) }, "file"],
    ["a recovery from the copy", { "data.json": broken, "data.json.bak": text("bak") }, "bak"],
    ["a recovery from a daily backup", { "data.json": broken, "backups/auto-2025-03-14.json": text("day") }, "backup"],
    ["a migration with tags and an inline photo", { "data.json": legacy }, "file"],
  ])("gives the book of %s to save while every write fails, and leaves every file as it was", async (_case, files, source) => {
    captureConsoleErrors();
    seed(files);
    fsx().mem.failWhen((call) => (/^(write|copy|rename|mkdir)/.test(call.command) ? "ENOSPC" : undefined));
    const result = await loadDatabase();
    expect([result.source, result.needsSave]).toEqual([source, true]);
    expect(fsx().textFiles("")).toEqual(Object.fromEntries(Object.entries(files).filter(([path]) => !path.includes("/"))));
    expect(fsx().mem.list("backups")).toEqual(Object.keys(files).filter((path) => path.startsWith("backups/")).map((path) => path.slice(8)));
  });

  it("loads when even the folder for the backups cannot be made", async () => {
    const lines = captureConsoleErrors();
    fsx().mem.writeText("data.json", text("a"));
    fsx().mem.failWhen((call) => (call.command === "mkdir" ? "ENOSPC" : undefined));
    const result = await loadDatabase();
    expect([result.source, result.db.contacts.map((c) => c.id)]).toEqual(["file", ["a"]]);
    expect(lines).toEqual([expect.stringMatching(/^Datenordner nicht angelegt: .*os error 28/)]);
  });
});

describe("saving a database recovered from data.json.bak", () => {
  it.each([
    ["copy_file", "data.json"],
    ["rename", "data.json.tmp"],
    ["rename", "data.json.bak.tmp"],
  ])("keeps a readable copy where loading looks when %s of %s fails", async (command, path) => {
    captureConsoleErrors();
    seed({ "data.json": broken, "data.json.bak": text("good") });
    const { db } = await loadDatabase();
    fsx().mem.failOnce(command, "EIO", path);
    await expect(saveRecoveredDatabase(db)).rejects.toMatch(/os error 5/);
    const again = await loadDatabase();
    expect(again.db).toEqual(database({ contacts: [contact("good")] }));
  });

  it("ends with the recovered database in data.json and the unreadable file as the copy", async () => {
    captureConsoleErrors();
    seed({ "data.json": broken, "data.json.bak": text("good") });
    await loadAndSave();
    expect(fsx().textFiles("")).toEqual({ "data.json": text("good"), "data.json.bak": broken });
  });
});

describe("loadDatabase of an older file", () => {
  const migrationCopy = "backups/vor-der-gruppen-umstellung.json";
  const tagged = (version: number | undefined) =>
    JSON.stringify({ version, contacts: [{ ...contact("a"), tags: ["Team"] }, { ...contact("b"), tags: [" team "] }], groups: [], events: [] });

  it("keeps the exact text of a version 2 file with tags once, and saves it as version 3", async () => {
    const original = tagged(2).replace("{", "{ ");
    seed({ "data.json": original });
    const result = await loadAndSave();
    expect(result.tagsConverted).toBe(2);
    expect(fsx().mem.readText(migrationCopy)).toBe(original);
    const saved = JSON.parse(fsx().mem.readText("data.json")!);
    expect(saved.version).toBe(3);
    expect(saved.groups).toEqual([expect.objectContaining({ name: "Team", contactIds: ["a", "b"] })]);

    fsx().mem.calls.length = 0;
    const again = await loadDatabase();
    expect(again.tagsConverted).toBe(0);
    expect(fsx().changes()).toEqual([]);
  });

  it("never replaces an existing one-time copy", async () => {
    seed({ "data.json": tagged(2), [migrationCopy]: "earlier" });
    await loadDatabase();
    expect(fsx().mem.readText(migrationCopy)).toBe("earlier");
  });

  it("logs a one-time copy that cannot be written and loads on", async () => {
    const lines = captureConsoleErrors();
    seed({ "data.json": tagged(2) });
    fsx().mem.failOnce("write_text_file", "ENOSPC", migrationCopy);
    const result = await loadAndSave();
    expect(lines).toEqual([
      "Sicherung vor der Gruppen-Umstellung fehlgeschlagen: „backups/vor-der-gruppen-umstellung.json“ konnte nicht geschrieben werden: " + osErrorText("ENOSPC"),
    ]);
    expect(result.tagsConverted).toBe(2);
    expect(JSON.parse(fsx().mem.readText("data.json")!).version).toBe(3);
  });

  it.each([
    ["version 2 without tags", JSON.stringify({ version: 2, contacts: [contact("a")], groups: [], events: [] }), 0],
    ["no version, with tags", tagged(undefined), 0],
    ["version 4", JSON.stringify({ ...database({ groups: [group("g", "G")] }), version: 4 }), 0],
  ])("%s: no one-time copy, stamped 3 and saved", async (_case, original, tagsConverted) => {
    seed({ "data.json": original });
    const result = await loadAndSave();
    expect(result.db.version).toBe(3);
    expect(result.tagsConverted).toBe(tagsConverted);
    expect(fsx().mem.files.has(migrationCopy)).toBe(false);
    expect(fsx().mem.readText("data.json")).toBe(JSON.stringify(result.db));
  });

  it("still converts the tags of a file without a version", async () => {
    seed({ "data.json": tagged(undefined) });
    const result = await loadDatabase();
    expect(result.db.groups.map((g) => g.name)).toEqual(["Team"]);
  });
});

describe("loadDatabase moving inline photos into files", () => {
  const legacy = (contacts: object[]) => JSON.stringify({ version: 2, contacts, groups: [], events: [] });

  it("writes decodable photos to files, drops undecodable ones and leaves contacts that have a file", async () => {
    const lines = captureConsoleErrors();
    seed({
      "data.json": legacy([
        { ...contact("a"), avatarDataUrl: "data:image/jpeg;base64,AAEC" },
        { ...contact("b"), avatarDataUrl: "data:image/jpeg;base64" },
        { ...contact("c"), avatarFile: "c-1.jpg", avatarDataUrl: "data:image/jpeg;base64,AA==" },
      ]),
    });
    const { db } = await loadAndSave();
    const [a, b, c] = db.contacts;
    expect(a.avatarDataUrl).toBeUndefined();
    expect([...fsx().mem.files.get(`avatars/${a.avatarFile}`)!]).toEqual([0, 1, 2]);
    expect(b.avatarFile).toBeUndefined();
    expect(b.avatarDataUrl).toBeUndefined();
    expect(c).toMatchObject({ avatarFile: "c-1.jpg", avatarDataUrl: "data:image/jpeg;base64,AA==" });
    expect(lines).toEqual(["Bild von b nicht migrierbar: Ungültiges Bildformat"]);
    expect(JSON.parse(fsx().mem.readText("data.json")!)).toEqual(db);
  });

  it("keeps a photo inline when its file cannot be written, so the next load moves it", async () => {
    const lines = captureConsoleErrors();
    seed({ "data.json": legacy([{ ...contact("a"), avatarDataUrl: "data:image/jpeg;base64,AAEC" }]) });
    fsx().mem.failOnce("write_file", "ENOSPC");
    const first = await loadAndSave();
    expect(lines).toEqual([expect.stringMatching(/^Bild von a nicht migrierbar: „avatars\/a-.*\.jpg“ konnte nicht geschrieben werden/)]);
    expect(first.db.version).toBe(3);
    expect(first.db.contacts[0].avatarDataUrl).toBe("data:image/jpeg;base64,AAEC");
    expect(JSON.parse(fsx().mem.readText("data.json")!)).toEqual(first.db);

    const second = await loadAndSave();
    expect(second.db.contacts[0].avatarDataUrl).toBeUndefined();
    expect(second.db.contacts[0].avatarFile).toMatch(/^a-.*\.jpg$/);
  });
});

describe("loadDatabase of the value the host handed the page", () => {
  const preload = (value: unknown) => Object.assign(globalThis, { __pellavoPreload: value });

  it("takes it once without reading data.json, and the next load reads the file", async () => {
    seed({ "data.json": text("on-disk") });
    preload(JSON.parse(text("handed")));
    readDatabaseAhead();
    expect("__pellavoPreload" in globalThis).toBe(false);
    const first = await loadDatabase();
    expect(first.db.contacts.map((c) => c.id)).toEqual(["handed"]);
    expect(fsx().log()).not.toContain("read_text_file data.json");

    readDatabaseAhead();
    expect((await loadDatabase()).db.contacts.map((c) => c.id)).toEqual(["on-disk"]);
  });

  it("an older file's one-time copy is the file's own text", async () => {
    const original = JSON.stringify({ version: 2, contacts: [{ ...contact("a"), tags: ["Team"] }], groups: [], events: [] }).replace("{", "{ ");
    seed({ "data.json": original });
    preload(JSON.parse(original));
    readDatabaseAhead();
    expect((await loadDatabase()).tagsConverted).toBe(1);
    expect(fsx().mem.readText("backups/vor-der-gruppen-umstellung.json")).toBe(original);
  });

  it("begun as the page starts, is what the next load gives, once", async () => {
    seed({ "data.json": text("on-disk") });
    preload(JSON.parse(text("handed")));
    beginLoadingDatabase();
    expect((await loadDatabase()).db.contacts.map((c) => c.id)).toEqual(["handed"]);
    expect((await loadDatabase()).db.contacts.map((c) => c.id)).toEqual(["on-disk"]);
  });

  it("begun as the page starts, fails only for the load that takes it", async () => {
    seed({ "data.json": broken });
    const errors = captureConsoleErrors();
    beginLoadingDatabase();
    await expect(loadDatabase()).rejects.toThrow(unreadableDataMessage);
    expect(errors.length).toBe(1);
  });

  it("a value that is no database falls back like an unreadable file", async () => {
    seed({ "data.json": text("a"), "data.json.bak": text("bak") });
    preload({ contacts: "none" });
    readDatabaseAhead();
    const errors = captureConsoleErrors();
    const result = await loadDatabase();
    expect([result.source, errors.length]).toEqual(["bak", 1]);
  });
});
