import { describe, expect, it } from "vitest";
import { repairDatabase } from "../../model";
import { contact, database, event, group } from "../../model/testing/records";
import { encryptBackup, newerVersionMessage } from "./fullBackupFile";
import { readRestoreFile } from "./readRestoreFile";

const db = database({
  contacts: [contact("anna", { firstName: "Anna", lastName: "Berg", avatarFile: "anna.jpg" }), contact("ben", { firstName: "Ben" })],
  groups: [group("g1", "Familie", ["anna"])],
  events: [event("e1", [{ contactId: "ben" }, { groupId: "g1" }], { name: "Sommerfest" })],
});
const clean = { repaired: 0, dropped: 0, unreadableBirthdays: 0, tagsConverted: 0 };

function parserMessage(text: string): string {
  try {
    JSON.parse(text);
  } catch (error) {
    return (error as Error).message;
  }
  throw new Error("parsed");
}

describe("readRestoreFile", () => {
  it("opens a full backup file into the database that was exported", async () => {
    const restored = await readRestoreFile(await encryptBackup(JSON.stringify(db)));
    expect(restored).toEqual({ db, report: clean });
  });

  it("takes a plain database file, such as data.json, as it is, after the repair", async () => {
    const stored = { ...db, contacts: [...db.contacts, { ...contact("x"), firstName: " Cleo ", archived: "ja" }] };
    const text = JSON.stringify(stored, null, 2);
    expect(await readRestoreFile(text)).toEqual(repairDatabase(JSON.parse(text)));
    expect((await readRestoreFile(text))?.report.repaired).toBe(1);
  });

  it("reports legacy tags that became groups", async () => {
    const legacy = { version: 1, contacts: [{ ...contact("a"), tags: ["Chor"] }, { ...contact("b"), tags: ["chor", "Team"] }], groups: [], events: [] };
    const restored = await readRestoreFile(JSON.stringify(legacy));
    expect(restored?.report.tagsConverted).toBe(3);
    expect(restored?.db.groups.map((g) => g.name).sort()).toEqual(["Chor", "Team"]);
  });

  it.each([
    ["a list", "[]"],
    ["an object without the lists", '{"contacts":[],"groups":[]}'],
    ["a backup marker whose data is not a string", JSON.stringify({ format: "pellavo-backup", version: 1, iv: "AAAAAAAAAAAAAAAA", data: 7 })],
  ])("gives null for %s", async (_case, text) => {
    expect(await readRestoreFile(text)).toBeNull();
  });

  it("fails with the JSON parser's own message for text that is not JSON", async () => {
    await expect(readRestoreFile("Name;E-Mail\nAnna;a@b.de")).rejects.toThrow(parserMessage("Name;E-Mail\nAnna;a@b.de"));
  });

  it("fails with the decryption's message for a backup it cannot open", async () => {
    const newer = JSON.stringify({ ...JSON.parse(await encryptBackup("{}")), version: 2 });
    await expect(readRestoreFile(newer)).rejects.toThrow(newerVersionMessage);
  });
});
