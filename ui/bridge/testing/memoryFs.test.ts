import { afterEach, beforeEach, describe, expect, it } from "vitest";
import * as fs from "../fs";
import { MemoryFs } from "./memoryFs";

describe("the in-memory file service", () => {
  let mem: MemoryFs;
  let uninstall: () => void;
  beforeEach(() => {
    mem = new MemoryFs();
    uninstall = mem.install();
  });
  afterEach(() => uninstall());

  it("round-trips text and bytes through the wrapper", async () => {
    await fs.writeTextFile("data.json", "{\"ä\":1}");
    await fs.writeTextFile("data.json", "+", { append: true });
    expect(await fs.readTextFile("data.json")).toBe("{\"ä\":1}+");
    await fs.mkdir("avatars/x", { recursive: true });
    await fs.writeFile("avatars/x/a.jpg", new Uint8Array([0, 255]));
    expect([...(await fs.readFile("avatars/x/a.jpg"))]).toEqual([0, 255]);
    expect(await fs.readDir("avatars")).toEqual([{ name: "x", isFile: false, isDirectory: true, isSymlink: false, size: 0 }]);
    await fs.rename("data.json", "avatars/d.json");
    expect(await fs.exists("data.json")).toBe(false);
    expect(await fs.exists("")).toBe(true);
  });

  it.each([
    ["read of a missing file", () => fs.readTextFile("nope.json"), "„nope.json“ konnte nicht gelesen werden: No such file or directory (os error 2)"],
    ["write below a missing folder", () => fs.writeTextFile("backups/a.json", "x"), "„backups/a.json“ konnte nicht geschrieben werden: No such file or directory (os error 2)"],
    ["a path that climbs out", () => fs.readTextFile("../x"), "Zugriff verweigert: „../x“ liegt nicht im Datenordner."],
    ["an absolute path", () => fs.exists("/etc/passwd"), "Zugriff verweigert: „/etc/passwd“ liegt nicht im Datenordner."],
    ["a non-recursive mkdir of an existing folder", () => fs.mkdir(""), "Ordner „“ konnte nicht angelegt werden: File exists (os error 17)"],
  ])("rejects %s with the host's text", async (_name, call, text) => {
    await expect(call()).rejects.toBe(text);
  });

  it("on a full disk writes what fits and fails, refuses a copy and a folder, and takes writes again once freed", async () => {
    await fs.writeTextFile("log", "alt\n");
    const free = mem.fillDisk(3);
    const noSpace = "No space left on device (os error 28)";
    await expect(fs.writeTextFile("log", "neue Zeile\n", { append: true })).rejects.toBe(`„log“ konnte nicht geschrieben werden: ${noSpace}`);
    expect(mem.readText("log")).toBe("alt\nneu");
    await expect(fs.copyFile("log", "log.bak")).rejects.toBe(`„log“ konnte nicht nach „log.bak“ kopiert werden: ${noSpace}`);
    await expect(fs.mkdir("backups", { recursive: true })).rejects.toBe(`Ordner „backups“ konnte nicht angelegt werden: ${noSpace}`);
    // Replacing a file frees its old bytes first.
    await fs.writeTextFile("log", "1234567");
    expect(mem.readText("log")).toBe("1234567");
    free();
    await fs.copyFile("log", "log.bak");
    expect(mem.list("")).toEqual(["log", "log.bak"]);
  });

  it("fails a chosen call once", async () => {
    mem.failOnce("rename", "EACCES");
    await fs.writeTextFile("a", "1");
    await expect(fs.rename("a", "b")).rejects.toBe("„a“ konnte nicht in „b“ umbenannt werden: Permission denied (os error 13)");
    await fs.rename("a", "b");
    expect(mem.readText("b")).toBe("1");
    expect(mem.calls.map((c) => c.command)).toEqual(["write_text_file", "rename", "rename"]);
  });
});

describe("a missing data folder", () => {
  it("exists only after a recursive mkdir makes it", async () => {
    const mem = new MemoryFs();
    mem.dirs.delete("");
    const uninstall = mem.install();
    try {
      expect(await fs.exists("")).toBe(false);
      await expect(fs.writeTextFile("data.json", "x")).rejects.toBe("„data.json“ konnte nicht geschrieben werden: No such file or directory (os error 2)");
      await fs.mkdir("", { recursive: true });
      expect(await fs.exists("")).toBe(true);
      await fs.writeTextFile("data.json", "x");
    } finally {
      uninstall();
    }
  });
});
