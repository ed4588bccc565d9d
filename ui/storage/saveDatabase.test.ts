import { describe, expect, it } from "vitest";
import { osErrorText, readBackMismatchText } from "../bridge/testing/memoryFs";
import { contact, database } from "../model/testing/records";
import { saveDatabase } from "./saveDatabase";
import { storageFsPerTest } from "./testing/storageFs";
import { readBackMismatchMessage } from "./verifiedWrite";
import { pieceBytes } from "./jsonPieces";

const fsx = storageFsPerTest();

const oldText = '{"version":3,"contacts":[],"groups":[],"events":[],"distinctPersons":[]}';
const oldBak = '{"version":3,"previous":true}';

function seedSavedState(): void {
  fsx().mem.writeText("data.json", oldText);
  fsx().mem.writeText("data.json.bak", oldBak);
  fsx().mem.addDir("backups");
}

describe("saveDatabase", () => {
  it("writes compact one-line JSON with non-ASCII text as it is and absent fields left out", async () => {
    const db = database({ contacts: [contact("a", { firstName: "Jürgen", lastName: "Ößer", email: undefined, notes: "Zeile 1\n\nZeile \"2\"" })] });
    await saveDatabase(db);
    expect(fsx().mem.readText("data.json")).toBe(
      '{"version":3,"contacts":[{"id":"a","firstName":"Jürgen","lastName":"Ößer","archived":false,' +
        '"createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-01-01T00:00:00.000Z",' +
        '"notes":"Zeile 1\\n\\nZeile \\"2\\""}],"groups":[],"events":[],"distinctPersons":[]}',
    );
  });

  it("verifies the temporary file, keeps the previous copy and renames into place", async () => {
    seedSavedState();
    const db = database({ contacts: [contact("a")] });
    await saveDatabase(db);
    expect(fsx().log()).toEqual([
      'exists ""',
      "write_file data.json.tmp",
      "exists data.json",
      "copy_file data.json data.json.bak",
      "rename data.json.tmp data.json",
    ]);
    expect(fsx().textFiles("")).toEqual({ "data.json": JSON.stringify(db), "data.json.bak": oldText });
  });

  describe("a database of several pieces", () => {
    // About 2.5 pieces of compact text.
    const large = database({
      contacts: Array.from({ length: 1_700 }, (_, i) => contact(`c${i}`, { notes: "Grüße ".repeat(170) + i })),
    });

    it("is written a piece at a time, each read back by the host, then copied and renamed", async () => {
      seedSavedState();
      await saveDatabase(large);
      expect(fsx().changes()).toEqual([
        "write_file data.json.tmp",
        "write_text_file data.json.tmp",
        "write_text_file data.json.tmp",
        "copy_file data.json data.json.bak",
        "rename data.json.tmp data.json",
      ]);
      expect(fsx().log().filter((line) => line.startsWith("read_file"))).toEqual([]);
      const writes = fsx().mem.calls.filter((call) => call.command === "write_text_file");
      expect(writes.map((call) => [call.args.append, call.args.at])).toEqual([
        [true, pieceBytes],
        [true, 2 * pieceBytes],
      ]);
      expect(fsx().textFiles("")).toEqual({ "data.json": JSON.stringify(large), "data.json.bak": oldText });
    });

    it("fails at a failed middle piece with the host's text, and leaves data.json and data.json.bak as they were", async () => {
      seedSavedState();
      fsx().mem.failOnce("write_text_file", "ENOSPC");
      await expect(saveDatabase(large)).rejects.toBe("„data.json.tmp“ konnte nicht geschrieben werden: " + osErrorText("ENOSPC"));
      expect(fsx().changes()).toEqual(["write_file data.json.tmp", "write_text_file data.json.tmp"]);
      expect(fsx().mem.files.get("data.json.tmp")?.length).toBe(pieceBytes);
      expect(fsx().mem.readText("data.json")).toBe(oldText);
      expect(fsx().mem.readText("data.json.bak")).toBe(oldBak);
    });
  });

  it("makes the data folder and no previous copy on a first save", async () => {
    fsx().mem.dirs.delete("");
    await saveDatabase(database());
    expect(fsx().changes()).toEqual(['mkdir ""', "write_file data.json.tmp", "rename data.json.tmp data.json"]);
    expect(fsx().mem.list("")).toEqual(["data.json"]);
  });

  it("on a read-only data folder without a backups folder, fails with the database's own error", async () => {
    fsx().mem.writeText("data.json", oldText);
    fsx().mem.failWhen((call) => (/^(mkdir|write|copy|rename|remove)/.test(call.command) ? "EROFS" : undefined));
    await expect(saveDatabase(database({ contacts: [contact("a")] }))).rejects.toBe(
      "„data.json.tmp“ konnte nicht geschrieben werden: " + osErrorText("EROFS"),
    );
    expect(fsx().mem.readText("data.json")).toBe(oldText);
  });

  it.each([
    ["write_file", "„data.json.tmp“ konnte nicht geschrieben werden: " + osErrorText("ENOSPC"), "ENOSPC" as const, undefined],
    ["copy_file", "„data.json“ konnte nicht nach „data.json.bak“ kopiert werden: " + osErrorText("EACCES"), "EACCES" as const, JSON.stringify(database({ contacts: [contact("a")] }))],
  ])("stops at a failed %s with the host's text and leaves both files as they were", async (command, text, error, tmp) => {
    seedSavedState();
    fsx().mem.failOnce(command, error);
    await expect(saveDatabase(database({ contacts: [contact("a")] }))).rejects.toBe(text);
    expect(fsx().log().at(-1)).toMatch(new RegExp(`^${command} `));
    expect(fsx().textFiles("")).toEqual({ "data.json": oldText, "data.json.bak": oldBak, ...(tmp === undefined ? {} : { "data.json.tmp": tmp }) });
  });

  it("leaves the old file in place when the rename fails", async () => {
    seedSavedState();
    fsx().mem.failOnce("rename", "EACCES");
    await expect(saveDatabase(database({ contacts: [contact("a")] }))).rejects.toBe(
      "„data.json.tmp“ konnte nicht in „data.json“ umbenannt werden: " + osErrorText("EACCES"),
    );
    expect(fsx().mem.readText("data.json")).toBe(oldText);
  });

  it.each([
    ["cut short", (held: Uint8Array) => held.subarray(0, -1)],
    ["of the same length but different", (held: Uint8Array) => held.map((byte) => (byte === 0x61 ? 0x62 : byte))],
  ])("fails with the German text and touches nothing when the host reads the file back %s", async (_case, spoil) => {
    seedSavedState();
    const db = database({ contacts: [contact("a")] });
    fsx().mem.alterBeforeReadBack = (path, held) => (path === "data.json.tmp" ? spoil(held) : held);
    await expect(saveDatabase(db)).rejects.toBe(readBackMismatchText);
    expect(fsx().changes()).toEqual(["write_file data.json.tmp"]);
    expect(fsx().mem.readText("data.json")).toBe(oldText);
    expect(fsx().mem.readText("data.json.bak")).toBe(oldBak);
  });

  describe("from a host that writes without reading back", () => {
    it.each([
      ["reads back equal", undefined, undefined],
      ["reads back cut short", (text: string) => text.slice(0, -1), readBackMismatchMessage],
      ["cannot be read back", "EIO" as const, "„data.json.tmp“ konnte nicht gelesen werden: " + osErrorText("EIO")],
    ])("the page compares the file itself: it %s", async (_case, spoil, failure) => {
      seedSavedState();
      fsx().mem.verifiesWrites = false;
      const db = database({ contacts: [contact("a")] });
      if (typeof spoil === "function") fsx().readBackAs("data.json.tmp", spoil(JSON.stringify(db)));
      else if (spoil !== undefined) fsx().mem.failOnce("read_file", spoil);
      const saving = saveDatabase(db);
      if (failure === undefined) {
        await saving;
        expect(fsx().mem.readText("data.json")).toBe(JSON.stringify(db));
      } else {
        await expect(saving).rejects.toSatisfy((error) => (error instanceof Error ? error.message : error) === failure);
        expect(fsx().mem.readText("data.json")).toBe(oldText);
        expect(fsx().mem.readText("data.json.bak")).toBe(oldBak);
      }
      expect(fsx().log()).toContain("read_file data.json.tmp");
    });
  });
});
