import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installExportHost, noSpaceWriteError, type ExportHost } from "./testing/exportHost";
import { csvExportFilter, saveExportFile } from "./saveExportFile";
import { exportPieceBytes } from "./exportPieces";

let host: ExportHost;
beforeEach(() => {
  host = installExportHost();
});
afterEach(() => host.undo());

describe("saveExportFile", () => {
  it("offers the suggested name with the one filter, then has the host write the text there", async () => {
    host.dialogAnswers.push("/home/anna/Dokumente/liste.csv");
    await expect(saveExportFile("gruppe-chor-2026-12-16.csv", "Vorname\r\nÄnne", csvExportFilter)).resolves.toBe(true);
    expect(host.dialogs).toEqual([
      { options: { defaultPath: "gruppe-chor-2026-12-16.csv", filters: [{ name: "CSV-Datei", extensions: ["csv"] }] } },
    ]);
    expect([...host.written]).toEqual([["/home/anna/Dokumente/liste.csv", "Vorname\r\nÄnne"]]);
  });

  it("hands a text given as its UTF-8 bytes to the host as they are", async () => {
    host.dialogAnswers.push("/media/stick/pellavo-backup.pellavo");
    const bytes = new TextEncoder().encode('{\n  "format": "pellavo-backup"\n}');
    await expect(saveExportFile("pellavo-backup.pellavo", bytes, csvExportFilter)).resolves.toBe(true);
    expect([...host.written]).toEqual([["/media/stick/pellavo-backup.pellavo", '{\n  "format": "pellavo-backup"\n}']]);
  });

  it("hands a large file over in pieces that join to its text, the first replacing what was there", async () => {
    const path = "/media/stick/pellavo-backup.pellavo";
    host.dialogAnswers.push(path, path);
    // Cut inside a character: the pieces are bytes, which the host joins.
    const text = "x" + "ä".repeat(exportPieceBytes) + "Ende";
    await saveExportFile("pellavo-backup.pellavo", new TextEncoder().encode("alt"), csvExportFilter);
    await saveExportFile("pellavo-backup.pellavo", new TextEncoder().encode(text), csvExportFilter);
    expect(host.written.get(path)).toBe(text);
    expect(host.calls).toBe(1 + 3);
  });

  describe("contents of more than a piece", () => {
    // Characters of two and four bytes, so that pieces end inside them or
    // just before them.
    const text = "Vorname\r\n" + "ä𝄞,".repeat(exportPieceBytes / 4) + "Ende";
    const bytes = new TextEncoder().encode(text);
    const cut = [10, 10 + exportPieceBytes + 5, 10 + exportPieceBytes + 6];
    const chunks = [0, ...cut].map((start, i) => bytes.subarray(start, [...cut, bytes.length][i]));

    it.each([
      { given: "the text", contents: text, file: text },
      { given: "its bytes", contents: bytes, file: text },
      { given: "its bytes in chunks, one of them longer than a piece and one of a byte", contents: chunks, file: text },
      { given: "no chunks at all", contents: [], file: "" },
    ])("$given: pieces of at most a piece's bytes that join to the file, the first replacing what was there", async ({ contents, file }) => {
      const path = "/home/anna/liste.csv";
      host.dialogAnswers.push(path, path);
      await saveExportFile("liste.csv", "alt", csvExportFilter);
      await saveExportFile("liste.csv", contents, csvExportFilter);
      expect(host.written.get(path)).toBe(file);
      expect(host.pieceSizes.filter((size) => size > exportPieceBytes)).toEqual([]);
    });
  });

  it("gives false and writes nothing when the dialog is cancelled", async () => {
    await expect(saveExportFile("a.csv", "x", csvExportFilter)).resolves.toBe(false);
    expect(host.dialogs).toHaveLength(1);
    expect(host.written.size).toBe(0);
  });

  it("rejects with the host's error text as it comes", async () => {
    host.dialogAnswers.push("/tmp/a.csv");
    host.failNextWrite(noSpaceWriteError);
    await expect(saveExportFile("a.csv", "x", csvExportFilter)).rejects.toBe(
      "Schreiben fehlgeschlagen: No space left on device (os error 28)",
    );
  });

  it("leaves the file it was to replace as it was when a later piece fails", async () => {
    const path = "/media/stick/pellavo-backup.pellavo";
    host.dialogAnswers.push(path, path, path);
    await saveExportFile("pellavo-backup.pellavo", "letzter Monat", csvExportFilter);
    const large = new Uint8Array(3 * exportPieceBytes).fill(65);
    host.failNextWrite(noSpaceWriteError, 1);
    await expect(saveExportFile("pellavo-backup.pellavo", large, csvExportFilter)).rejects.toBe(noSpaceWriteError);
    expect(host.written.get(path)).toBe("letzter Monat");
    // The next export starts anew.
    await saveExportFile("pellavo-backup.pellavo", large, csvExportFilter);
    expect(host.written.get(path)).toBe("A".repeat(large.length));
  });

  it("rejects with the dialog's error and writes nothing", async () => {
    host.mem.otherCommands.set("plugin:dialog|save", () => {
      throw "Befehl „plugin:dialog|save“ ist nicht erlaubt.";
    });
    await expect(saveExportFile("a.csv", "x", csvExportFilter)).rejects.toBe("Befehl „plugin:dialog|save“ ist nicht erlaubt.");
    expect(host.written.size).toBe(0);
  });

  it("opens the dialog before a text still being made is ready, and writes it once it is", async () => {
    host.dialogAnswers.push("/tmp/a.csv");
    let finish: (text: string) => void = () => {};
    const saved = saveExportFile("a.csv", new Promise<string>((resolve) => (finish = resolve)), csvExportFilter);
    await vi.waitFor(() => expect(host.dialogs).toHaveLength(1));
    expect(host.written.size).toBe(0);
    finish("Vorname");
    await expect(saved).resolves.toBe(true);
    expect([...host.written]).toEqual([["/tmp/a.csv", "Vorname"]]);
  });

  it("rejects with a failed text once a target is chosen, and lets it go on cancel", async () => {
    host.dialogAnswers.push("/tmp/a.csv");
    await expect(saveExportFile("a.csv", Promise.reject(new Error("kaputt")), csvExportFilter)).rejects.toThrow("kaputt");
    await expect(saveExportFile("b.csv", Promise.reject(new Error("kaputt")), csvExportFilter)).resolves.toBe(false);
    expect(host.written.size).toBe(0);
  });
});
