import { describe, expect, it } from "vitest";
import { backupKey, keyBytesFromHex } from "./backupKey";
import { base64ToBuffer, bytesToBase64 } from "./base64";
import {
  backupPlainText,
  damagedBackupMessage,
  decryptBackup,
  encryptBackup,
  importBackupKey,
  isEncryptedBackup,
  newerVersionMessage,
  notABackupMessage,
  type FullBackupFile,
} from "./fullBackupFile";

const databaseText = JSON.stringify({
  version: 3,
  contacts: [{ id: "a", firstName: "Jürgen", lastName: "Groß 👋", archived: false }],
  groups: [],
  events: [],
  distinctPersons: [],
});

const parsed = (fileText: string) => JSON.parse(fileText) as FullBackupFile;
const bytesOf = (text: string) => new Uint8Array(base64ToBuffer(text));

/** A file with one member changed or, when the value is undefined, left out. */
function withMember(fileText: string, name: string, value: unknown): string {
  const file: Record<string, unknown> = { ...parsed(fileText) };
  if (value === undefined) delete file[name];
  else file[name] = value;
  return JSON.stringify(file, null, 2);
}

/** A well-formed file sealed under another key than the build's. */
async function sealedUnderOtherKey(text: string): Promise<string> {
  const key = await crypto.subtle.generateKey({ name: "AES-GCM", length: 256 }, false, ["encrypt"]);
  const iv = crypto.getRandomValues(new Uint8Array(12));
  const data = await crypto.subtle.encrypt({ name: "AES-GCM", iv }, key, new TextEncoder().encode(text));
  return JSON.stringify({ format: "pellavo-backup", version: 1, iv: bytesToBase64(iv), data: bytesToBase64(new Uint8Array(data)) }, null, 2);
}

describe("encryptBackup and decryptBackup", () => {
  it("give back the database text exactly", async () => {
    expect(await decryptBackup(await encryptBackup(databaseText))).toBe(databaseText);
    expect(await decryptBackup(await encryptBackup(""))).toBe("");
  });

  it("write the four members in order with two-space indentation and no final line break", async () => {
    const text = await encryptBackup(databaseText);
    expect(text).toMatch(/^\{\n {2}"format": "pellavo-backup",\n {2}"version": 1,\n {2}"iv": "[A-Za-z0-9+/]{16}",\n {2}"data": "[A-Za-z0-9+/]+={0,2}"\n\}$/);
    const file = parsed(text);
    expect(bytesOf(file.iv)).toHaveLength(12);
    expect(bytesOf(file.data)).toHaveLength(new TextEncoder().encode(databaseText).length + 16);
  });

  it("seal with plain AES-256-GCM under the build's key, a 128-bit tag and no extra data", async () => {
    const file = parsed(await encryptBackup(databaseText));
    const key = await crypto.subtle.importKey("raw", backupKey(), "AES-GCM", false, ["decrypt"]);
    const plain = await crypto.subtle.decrypt({ name: "AES-GCM", iv: bytesOf(file.iv), tagLength: 128 }, key, bytesOf(file.data));
    expect(new TextDecoder().decode(plain)).toBe(databaseText);
  });

  it("draw a fresh nonce for every file", async () => {
    const first = parsed(await encryptBackup(databaseText));
    const second = parsed(await encryptBackup(databaseText));
    expect(second.iv).not.toBe(first.iv);
    expect(second.data).not.toBe(first.data);
  });

  it("open a file without a version", async () => {
    const text = withMember(await encryptBackup(databaseText), "version", undefined);
    expect(await decryptBackup(text)).toBe(databaseText);
  });
});

describe("decryptBackup refuses", () => {
  it.each([
    ["text that is not JSON", "kein JSON"],
    ["an empty file", ""],
    ["a JSON list", "[]"],
    ["JSON null", "null"],
    ["another format", JSON.stringify({ format: "other", version: 1, iv: "AAAAAAAAAAAAAAAA", data: "AAAA" })],
    ["data that is not a string", JSON.stringify({ format: "pellavo-backup", version: 1, iv: "AAAAAAAAAAAAAAAA", data: [1] })],
  ])("%s as not a backup", async (_case, text) => {
    await expect(decryptBackup(text)).rejects.toThrow(new Error(notABackupMessage));
  });

  it("a file of a newer format version", async () => {
    const text = withMember(await encryptBackup(databaseText), "version", 2);
    await expect(decryptBackup(text)).rejects.toThrow(new Error(newerVersionMessage));
  });

  const damaged: Array<[string, (text: string) => string | Promise<string>]> = [
    [
      "one changed byte",
      (text) => {
        const data = bytesOf(parsed(text).data);
        data[5] ^= 0x01;
        return withMember(text, "data", bytesToBase64(data));
      },
    ],
    ["a cut-off tag", (text) => withMember(text, "data", bytesToBase64(bytesOf(parsed(text).data).subarray(0, -1)))],
    ["data shorter than a tag", (text) => withMember(text, "data", "AAAA")],
    ["another nonce", (text) => withMember(text, "iv", bytesToBase64(new Uint8Array(12)))],
    ["a missing iv", (text) => withMember(text, "iv", undefined)],
    ["an iv that is not a string", (text) => withMember(text, "iv", 12)],
    ["malformed Base64 in data", (text) => withMember(text, "data", `${parsed(text).data}*`)],
    ["malformed Base64 in iv", (text) => withMember(text, "iv", "AAA=AAAAAAAAAAAA")],
    ["another key", () => sealedUnderOtherKey(databaseText)],
  ];
  it.each(damaged)("a file with %s as damaged", async (_case, spoil) => {
    const text = await spoil(await encryptBackup(databaseText));
    await expect(decryptBackup(text)).rejects.toThrow(new Error(damagedBackupMessage));
  });
});

describe("isEncryptedBackup", () => {
  it.each([
    ['{"format":"pellavo-backup","data":""}', true],
    ['{"format":"pellavo-backup","version":7,"data":"x"}', true],
    ['{"format":"pellavo-backup","data":1}', false],
    ['{"format":"pellavo-backup"}', false],
    ['{"format":"Pellavo-Backup","data":""}', false],
    ['{"version":3,"contacts":[],"groups":[],"events":[]}', false],
    ['["pellavo-backup"]', false],
    ["null", false],
    ["{kaputt", false],
  ])("%s → %s", (text, expected) => {
    expect(isEncryptedBackup(text)).toBe(expected);
  });
});

describe("backupPlainText", () => {
  it("decrypts a backup file and leaves any other text as it is", async () => {
    expect(await backupPlainText(await encryptBackup(databaseText))).toBe(databaseText);
    expect(await backupPlainText(databaseText)).toBe(databaseText);
    expect(await backupPlainText("kein JSON")).toBe("kein JSON");
  });
});

describe("the key", () => {
  it("is imported as a 256-bit AES-GCM key for both directions that cannot be read out", async () => {
    const key = await importBackupKey();
    expect(key.extractable).toBe(false);
    expect(key.algorithm).toMatchObject({ name: "AES-GCM", length: 256 });
    expect([...key.usages].sort()).toEqual(["decrypt", "encrypt"]);
    await expect(crypto.subtle.exportKey("raw", key)).rejects.toThrow();
  });

  it.each(["", "abc", "0".repeat(63), "0".repeat(65), `${"0".repeat(62)}zz`])("is refused when given as %j", (hex) => {
    expect(() => keyBytesFromHex(hex)).toThrow("Der Schlüssel für Sicherungsdateien fehlt");
  });

  it("reads hex digits of either case", () => {
    expect([...keyBytesFromHex(`${"00".repeat(30)}aBFf`)].slice(-2)).toEqual([0xab, 0xff]);
  });
});
