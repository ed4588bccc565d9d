import { resolveObjectURL } from "node:buffer";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { osErrorText } from "../bridge/testing/memoryFs";
import { contact } from "../model/testing/records";
import { loadAvatarUrl, pruneAvatarFiles, saveAvatarImage } from "./avatarFiles";
import { dataUrlBytes, ImageDecodeError } from "./dataUrl";
import { captureConsoleErrors, storageFsPerTest } from "./testing/storageFs";

const fsx = storageFsPerTest();

const savedAt = Date.UTC(2025, 2, 14, 12, 0, 0); // "m88q7400" in base 36
beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(savedAt);
});
afterEach(() => vi.useRealTimers());

async function blobOf(url: string): Promise<{ type: string; bytes: number[] }> {
  const blob = resolveObjectURL(url)!;
  return { type: blob.type, bytes: [...new Uint8Array(await blob.arrayBuffer())] };
}

describe("dataUrlBytes", () => {
  it.each([
    ["data:image/jpeg;base64,AAEC", [0, 1, 2]],
    ["data:image/png;base64,AA\r\n E\tC", [0, 1, 2]],
    ["data:image/jpeg;base64,AAE", [0, 1]],
    ["data:image/jpeg;base64,AAE=", [0, 1]],
    ["data:,", []],
  ])("%j", (url, bytes) => {
    expect([...dataUrlBytes(url)]).toEqual(bytes);
  });

  it.each(["data:image/jpeg;base64", "data:image/jpeg;base64,A", "data:image/jpeg;base64,AA*C", "data:image/jpeg;base64,A=AC"])("refuses %j", (url) => {
    expect(() => dataUrlBytes(url)).toThrow(ImageDecodeError);
  });
});

describe("saveAvatarImage", () => {
  it.each([
    ["c-1", "c-1-m88q7400.jpg"],
    ["4f1c2b9e-0d3a-4c1e-9a55-1b2c3d4e5f60", "4f1c2b9e-0d3a-4c1e-9a55-1b2c3d4e5f60-m88q7400.jpg"],
    // an id that loses characters is told apart by a hash of the whole id
    ["../../data.json", "datajson~b5a6c671-m88q7400.jpg"],
    ["a/b\\c d.ä_e", "abcd_e~512e34be-m88q7400.jpg"],
  ])("names the file of contact %j %s", async (id, name) => {
    expect(await saveAvatarImage(id, "data:image/jpeg;base64,AAEC")).toBe(name);
    expect(fsx().mem.list("avatars")).toEqual([name]);
  });

  it("writes the bytes unchanged whatever the media type, to be shown as JPEG", async () => {
    const name = await saveAvatarImage("c", "data:image/png;base64,iVBO");
    expect([...fsx().mem.files.get(`avatars/${name}`)!]).toEqual([0x89, 0x50, 0x4e]);
    expect(await blobOf((await loadAvatarUrl(name))!)).toEqual({ type: "image/jpeg", bytes: [0x89, 0x50, 0x4e] });
  });

  it("fails with the German text for a data URL without a comma and writes no file", async () => {
    await expect(saveAvatarImage("c", "data:image/jpeg;base64")).rejects.toThrow("Ungültiges Bildformat");
    expect(fsx().log().filter((line) => line.startsWith("write_file"))).toEqual([]);
  });

  it("passes on the host's text when the file cannot be written", async () => {
    fsx().mem.failOnce("write_file", "ENOSPC");
    await expect(saveAvatarImage("c", "data:,AAEC")).rejects.toBe(
      "„avatars/c-m88q7400.jpg“ konnte nicht geschrieben werden: " + osErrorText("ENOSPC"),
    );
  });

  it("gives contacts whose ids differ only in dropped characters files of their own, in one millisecond", async () => {
    const first = await saveAvatarImage("anna.m", "data:,AAAA");
    const second = await saveAvatarImage("annam", "data:,AQID");
    expect([first, second]).toEqual(["annam~9e8f1006-m88q7400.jpg", "annam-m88q7400.jpg"]);
    expect(await blobOf((await loadAvatarUrl(first))!)).toEqual({ type: "image/jpeg", bytes: [0, 0, 0] });
    expect(await blobOf((await loadAvatarUrl(second))!)).toEqual({ type: "image/jpeg", bytes: [1, 2, 3] });
  });

  it("gives two saves in one millisecond the same name; the second replaces the first", async () => {
    const first = await saveAvatarImage("c", "data:,AAAA");
    const second = await saveAvatarImage("c", "data:,AQID");
    expect(second).toBe(first);
    expect([...fsx().mem.files.get(`avatars/${first}`)!]).toEqual([1, 2, 3]);
  });
});

describe("loadAvatarUrl", () => {
  it("gives nothing for a missing file, without a log line", async () => {
    const lines = captureConsoleErrors();
    fsx().mem.addDir("avatars");
    expect(await loadAvatarUrl("c-1.jpg")).toBeUndefined();
    expect(lines).toEqual([]);
  });

  it("logs a file that cannot be read and gives nothing", async () => {
    const lines = captureConsoleErrors();
    fsx().mem.writeText("avatars/c-1.jpg", "x");
    fsx().mem.failOnce("read_file", "EIO");
    expect(await loadAvatarUrl("c-1.jpg")).toBeUndefined();
    expect(lines).toEqual(["Bild c-1.jpg nicht lesbar: „avatars/c-1.jpg“ konnte nicht gelesen werden: " + osErrorText("EIO")]);
  });

  it.each(["../data.json", "sub/c-1.jpg", "..", ".", "", "a\\b.jpg"])("never reads the stored name %j", async (name) => {
    const lines = captureConsoleErrors();
    fsx().mem.writeText("data.json", "{}");
    expect(await loadAvatarUrl(name)).toBeUndefined();
    expect(fsx().mem.calls).toEqual([]);
    expect(lines).toEqual([`Bild ${name} nicht lesbar: Ungültiger Dateiname`]);
  });
});

describe("pruneAvatarFiles", () => {
  const day = 86_400_000;
  /** Photo files, each found unnamed by an earlier clean-up `daysAgo` days
   * ago; the files of the other tests are past the 30 days. */
  function seedAvatars(names: string[], daysAgo = 31): void {
    for (const name of names) fsx().mem.writeText(`avatars/${name}`, name);
    seedUnnamed(Object.fromEntries(names.map((name) => [name, savedAt - daysAgo * day])));
  }
  function seedUnnamed(since: Record<string, number>): void {
    const photos = Object.entries(since).map(([file, time]) => ({ file, since: new Date(time).toISOString() }));
    fsx().mem.writeText("unnamed-photos.json", JSON.stringify({ version: 1, photos }));
  }
  function unnamedDays(): Record<string, number> {
    const { photos } = JSON.parse(fsx().mem.readText("unnamed-photos.json")!) as { photos: { file: string; since: string }[] };
    return Object.fromEntries(photos.map(({ file, since }) => [file, (savedAt - Date.parse(since)) / day]));
  }

  it("removes the files nothing names and keeps contacts', archived ones', history's and sub-folders", async () => {
    seedAvatars(["a-1.jpg", "b-1.jpg", "a-0.jpg", "leftover.jpg", "notes.txt", "sub/x.jpg"]);
    await pruneAvatarFiles([contact("a", { avatarFile: "a-1.jpg" }), contact("b", { avatarFile: "b-1.jpg", archived: true })], ["a-0.jpg"]);
    expect(fsx().mem.list("avatars")).toEqual(["a-0.jpg", "a-1.jpg", "b-1.jpg", "sub"]);
    expect(fsx().mem.list("avatars/sub")).toEqual(["x.jpg"]);
  });

  it("creates the folder when it is missing", async () => {
    await pruneAvatarFiles([]);
    expect(fsx().mem.dirs.has("avatars")).toBe(true);
  });

  it("never removes a photo saved while it runs", async () => {
    seedAvatars(["old.jpg"]);
    let saved = "";
    fsx().beforeCall(async (command) => {
      if (command === "read_dir" && saved === "") saved = await saveAvatarImage("c", "data:,AAEC");
    });
    await pruneAvatarFiles([]);
    expect(fsx().mem.list("avatars")).toEqual([saved]);
  });

  it("asks its sources again before each removal", async () => {
    seedAvatars(["a-orphan.jpg", "m-history.jpg", "z-undone.jpg"]);
    let contacts = [contact("a")];
    let history = ["other.jpg"];
    fsx().beforeCall((command) => {
      if (command !== "remove") return;
      // An undo brings back a photo, and a new history entry names another.
      contacts = [contact("z", { avatarFile: "z-undone.jpg" })];
      history = ["m-history.jpg"];
    });
    await pruneAvatarFiles(
      () => contacts,
      () => history,
    );
    expect(fsx().mem.list("avatars")).toEqual(["m-history.jpg", "z-undone.jpg"]);
  });

  it("removes a file 30 days after a clean-up first found it unnamed, and forgets the date of one named again or gone", async () => {
    for (const name of ["new.jpg", "young.jpg", "due.jpg", "ahead.jpg", "named.jpg"]) fsx().mem.writeText(`avatars/${name}`, name);
    seedUnnamed({
      "young.jpg": savedAt - 30 * day + 1,
      "due.jpg": savedAt - 30 * day,
      "ahead.jpg": savedAt + 5 * day,
      "named.jpg": savedAt - 40 * day,
      "gone.jpg": savedAt - 2 * day,
    });
    await pruneAvatarFiles([contact("n", { avatarFile: "named.jpg" })]);
    expect(fsx().mem.list("avatars")).toEqual(["ahead.jpg", "named.jpg", "new.jpg", "young.jpg"]);
    expect(unnamedDays()).toEqual({ "new.jpg": 0, "young.jpg": 30 - 1 / day, "ahead.jpg": 0 });

    // Named again and then unnamed once more: its 30 days start anew.
    await pruneAvatarFiles([]);
    expect(unnamedDays()["named.jpg"]).toBe(0);
    expect(fsx().mem.list("avatars")).toContain("named.jpg");
  });

  it.each([
    ["is no JSON", "{"],
    ["has the wrong shape", '{"photos":{"a.jpg":"2020-01-01T00:00:00.000Z"}}'],
    ["has a date that is none", '{"photos":[{"file":"a.jpg","since":"gestern"}]}'],
  ])("starts the 30 days anew for every file when the file of dates %s", async (_case, text) => {
    captureConsoleErrors();
    fsx().mem.writeText("avatars/a.jpg", "a");
    fsx().mem.writeText("unnamed-photos.json", text);
    await pruneAvatarFiles([]);
    expect(fsx().mem.list("avatars")).toEqual(["a.jpg"]);
    expect(unnamedDays()).toEqual({ "a.jpg": 0 });
  });

  it("writes the dates in one step and not at all when nothing changed", async () => {
    fsx().mem.writeText("avatars/a.jpg", "a");
    await pruneAvatarFiles([]);
    expect(fsx().changes().filter((line) => line.includes("unnamed"))).toEqual([
      "write_text_file unnamed-photos.json.tmp",
      "rename unnamed-photos.json.tmp unnamed-photos.json",
    ]);
    fsx().mem.calls.length = 0;
    await pruneAvatarFiles([]);
    expect(fsx().changes()).toEqual([]);
  });

  it("stops at the first failure, logs it and keeps the rest", async () => {
    const lines = captureConsoleErrors();
    seedAvatars(["a.jpg", "b.jpg"]);
    fsx().mem.failOnce("remove", "EACCES");
    await pruneAvatarFiles([]);
    expect(lines).toEqual(["Aufräumen der Bilder fehlgeschlagen: „avatars/a.jpg“ konnte nicht entfernt werden: " + osErrorText("EACCES")]);
    expect(fsx().mem.list("avatars")).toEqual(["a.jpg", "b.jpg"]);
  });
});
